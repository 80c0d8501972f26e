// The playback as an animated GIF, as kazanami-cli writes it: the recorder core plays the
// command from a fresh panel and gives the frames' times (the GIF timing shared with the CLI:
// cumulative rounding to hundredths, no frame under 20 ms, long delays split); here the
// pictures are put into one palette (their own colours, or a 6x7x6 colour cube past 256) and
// only the rectangle that changed is stored. omggif does the encoding.
import { GifWriter } from './omggif.js';

// Each picture of the plan in order, as RGBA bytes (a fresh copy), with its plan entry.
function* pictures(recorder, command, plan, starts) {
  recorder.replayBegin(command);
  for (const entry of plan) {
    if (!entry.repeat) recorder.replayTo(starts[entry.frame]);
    yield { entry, rgba: recorder.rgba().slice() };
  }
}

// The palette and each plan entry's rectangle, from a first replay.
function survey(recorder, command, plan, starts) {
  const width = recorder.width, height = recorder.height;
  const index = new Map();
  let cube = false;
  let shown = null;
  const rects = [];
  for (const { entry, rgba } of pictures(recorder, command, plan, starts)) {
    if (entry.repeat) {
      rects.push({ x: 0, y: 0, w: 1, h: 1 });
      continue;
    }
    rects.push(changedRect(rgba, shown, width, height));
    shown = rgba;
    for (let i = 0; i < rgba.length && !cube; i += 4) {
      const c = (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
      if (index.has(c)) continue;
      if (index.size === 256) cube = true;
      else index.set(c, index.size);
    }
  }
  const p = cube ? { cube, colors: cubeColors() } : { cube, index, colors: [...index.keys()] };
  return { palette: p, rects };
}

function cubeColors() {
  const colors = [];
  for (let r = 0; r < 6; ++r)
    for (let g = 0; g < 7; ++g)
      for (let b = 0; b < 6; ++b)
        colors.push((Math.floor(r * 255 / 5) << 16) | (Math.floor(g * 255 / 6) << 8) | Math.floor(b * 255 / 5));
  return colors;
}

function lookup(p, r, g, b) {
  if (!p.cube) return p.index.get((r << 16) | (g << 8) | b);
  return Math.floor((r * 5 + 127) / 255) * 42 + Math.floor((g * 6 + 127) / 255) * 6 + Math.floor((b * 5 + 127) / 255);
}

// The rectangle where `picture` differs from `shown` (both RGBA), at least one pixel.
function changedRect(picture, shown, width, height) {
  if (!shown) return { x: 0, y: 0, w: width, h: height };
  let left = width, top = height, right = 0, bottom = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const k = 4 * (y * width + x);
      if (picture[k] === shown[k] && picture[k + 1] === shown[k + 1] && picture[k + 2] === shown[k + 2]) continue;
      if (x < left) left = x;
      if (x + 1 > right) right = x + 1;
      if (y < top) top = y;
      if (y + 1 > bottom) bottom = y + 1;
    }
  }
  if (right === 0) return { x: 0, y: 0, w: 1, h: 1 };
  return { x: left, y: top, w: right - left, h: bottom - top };
}

// The GIF file of `command` played with the recorder's skin, timed at `ticksPerSecond` (62.5 or
// 60); null when it does not parse.
export function makeGif(recorder, command, ticksPerSecond = 62.5) {
  if (!recorder.record(command, ticksPerSecond)) return null;
  const plan = recorder.gifPlan;
  const starts = recorder.recordedStarts;
  const width = recorder.width, height = recorder.height;
  const { palette: p, rects } = survey(recorder, command, plan, starts);
  let size = 2;
  while (size < p.colors.length) size *= 2;
  const colors = p.colors.concat(new Array(size - p.colors.length).fill(0));
  // Room for the worst case: every rectangle uncompressed at 12 bits a pixel, plus headers.
  let room = 1024 + 3 * 256;
  for (const r of rects) room += r.w * r.h * 2 + 64;
  const buffer = new Uint8Array(room);
  const writer = new GifWriter(buffer, width, height, { loop: 0, palette: colors });
  let current = null;
  let i = 0;
  for (const { entry, rgba } of pictures(recorder, command, plan, starts)) {
    if (!entry.repeat) current = rgba;
    const rect = rects[i++];
    const indexed = new Uint8Array(rect.w * rect.h);
    for (let y = 0; y < rect.h; ++y) {
      for (let x = 0; x < rect.w; ++x) {
        const k = 4 * ((rect.y + y) * width + rect.x + x);
        indexed[y * rect.w + x] = lookup(p, current[k], current[k + 1], current[k + 2]);
      }
    }
    writer.addFrame(rect.x, rect.y, rect.w, rect.h, indexed, { delay: entry.delay, disposal: 1 });
  }
  return buffer.slice(0, writer.end());
}
