#pragma once
// Drawing a decoded icon onto pixel memory the way the platform draws an icon with its mask:
// masked pixels keep what is underneath, alpha pixels are blended over it. Nothing is
// allocated; a missing target or an empty picture draws nothing.
#include "display/surface.h"
#include "skinfile/icon_image.h"

// Draws `picture` at (x, y) of `target`, stretched to size x size (nearest pixel) when its own
// size differs, clipped to the target.
void DrawIconPicture(Surface& target, int x, int y, int size, const IconPicture& picture);
