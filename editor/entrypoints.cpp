/*
 * One shared registry, built on first call and returned by reference.
 */
#include "editor/entrypoints.h"

EntryPoints& entryPoints()
{
    static EntryPoints registered;
    return registered;
}
