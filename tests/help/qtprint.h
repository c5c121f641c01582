#pragma once

// The kit prints Qt strings readably.
#include "tests/support/kit.h"
