/*
 * One EntryPoints, built on the first call and shared afterwards.
 */
#include "editor/window/entrypoints.h"

EntryPoints& entryPoints()
{
    static EntryPoints registered;
    return registered;
}
