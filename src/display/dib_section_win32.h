#pragma once
// 32-bit top-down pixel memory that GDI can draw into: a DIB section selected into a memory DC
// compatible with `reference`. On success `dc` and `bitmap` are set (the caller deletes both)
// and the pixels are returned; otherwise whatever was made is released, both are null and the
// surface is missing. The surface's device is `dc`.
#include <windows.h>

#include "display/surface.h"

Surface CreateDibSurface(HDC reference, int width, int height, HDC& dc, HBITMAP& bitmap);
