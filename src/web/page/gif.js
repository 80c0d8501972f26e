// The playback as an animated GIF, as kazanami-cli writes it: the recorder core plays the
// command from a fresh panel and gives the frames' times (the GIF timing shared with the CLI:
// cumulative rounding to hundredths, no frame under 20 ms, long delays split into repeats);
// here the pictures are put into one palette (their own colours, or a 6x7x6 colour cube past
// 256) and only the rectangle that changed is stored. omggif does the encoding. It runs in
// the recorder's worker (recorder.js), so however long it takes the page goes on.
//
// Only the pictures that differ are looked at, twice: a first replay finds the palette and
// each picture's rectangle (keeping a copy of the picture before to compare with), a second
// one encodes them straight from the core's memory. A repeat is one pixel that changes
// nothing, however many of them a long wait takes.
import { GifWriter } from './omggif.js';

// What a picture weighs in the progress against a repeat.
const REPEAT_WEIGHT = 1 / 64;

// Replays the command and calls visit(rgba) with each new picture, a view of the core's
// memory valid until the next call into it.
function eachPicture(recorder, command, plan, starts, visit) {
  recorder.replayBegin(command);
  for (const run of plan) {
    if (run.repeat) continue;
    recorder.replayTo(starts[run.frame]);
    visit(recorder.rgba());
  }
}

function cubeColors() {
  const colors = [];
  for (let r = 0; r < 6; ++r)
    for (let g = 0; g < 7; ++g)
      for (let b = 0; b < 6; ++b)
        colors.push((Math.floor((r * 255) / 5) << 16) | (Math.floor((g * 255) / 6) << 8) | Math.floor((b * 255) / 5));
  return colors;
}

function lookup(p, r, g, b) {
  if (!p.cube) return p.index.get((r << 16) | (g << 8) | b);
  return Math.floor((r * 5 + 127) / 255) * 42 + Math.floor((g * 6 + 127) / 255) * 6 + Math.floor((b * 5 + 127) / 255);
}

// The rectangle where `picture` differs from `shown` (both RGBA), at least one pixel.
function changedRect(picture, shown, width, height) {
  if (!shown) return { x: 0, y: 0, w: width, h: height };
  let left = width,
    top = height,
    right = 0,
    bottom = 0;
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

// The palette and each new picture's rectangle. Outside its rectangle a picture has the
// colours of the one before, so only the rectangle is searched for new ones.
function survey(recorder, command, plan, starts, step) {
  const width = recorder.width,
    height = recorder.height;
  const index = new Map();
  let cube = false;
  let shown = null;
  const rects = [];
  eachPicture(recorder, command, plan, starts, (rgba) => {
    const rect = changedRect(rgba, shown, width, height);
    rects.push(rect);
    shown = rgba.slice();
    for (let y = rect.y; y < rect.y + rect.h && !cube; ++y) {
      for (let i = 4 * (y * width + rect.x), end = i + 4 * rect.w; i < end; i += 4) {
        const c = (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
        if (index.has(c)) continue;
        if (index.size === 256) {
          cube = true;
          break;
        }
        index.set(c, index.size);
      }
    }
    step(1);
  });
  const palette = cube ? { cube, colors: cubeColors() } : { cube, index, colors: [...index.keys()] };
  return { palette, rects };
}

// The GIF file of `command` played with the recorder's skin, timed at `ticksPerSecond` (62.5
// or 60), its pictures `scale` times the panel's size by pixel replication (a view of a larger
// buffer), or null when it does not parse. progress(fraction) is told how far it has come,
// often.
export function makeGif(recorder, command, ticksPerSecond = 62.5, progress = () => {}, scale = 1) {
  if (!recorder.record(command, ticksPerSecond)) return null;
  const plan = recorder.gifPlan;
  const starts = recorder.recordedStarts;
  const width = recorder.width,
    height = recorder.height;
  let pictures = 0,
    repeats = 0;
  for (const run of plan) {
    if (run.repeat) repeats += run.count;
    else ++pictures;
  }
  const work = 2 * pictures + repeats * REPEAT_WEIGHT;
  let done = 0;
  const step = (amount) => {
    done += amount;
    progress(done / work);
  };

  const { palette: p, rects } = survey(recorder, command, plan, starts, step);
  let size = 2;
  while (size < p.colors.length) size *= 2;
  const colors = p.colors.concat(new Array(size - p.colors.length).fill(0));
  // Room for the worst case: every rectangle uncompressed at 12 bits a pixel, plus headers;
  // a repeat takes 25 bytes.
  let room = 1024 + 3 * 256 + 32 * repeats;
  for (const r of rects) room += r.w * r.h * scale * scale * 2 + 64;
  const buffer = new Uint8Array(room);
  const writer = new GifWriter(buffer, width * scale, height * scale, { loop: 0, palette: colors });

  // The frames in plan order: each new picture's rectangle straight from the core's memory,
  // each repeat one pixel of it at the corner.
  recorder.replayBegin(command);
  let picture = 0;
  let corner = null;
  for (const run of plan) {
    if (run.repeat) {
      for (let k = 0; k < run.count; ++k) writer.addFrame(0, 0, 1, 1, corner, { delay: run.delay, disposal: 1 });
      step(run.count * REPEAT_WEIGHT);
      continue;
    }
    recorder.replayTo(starts[run.frame]);
    const rgba = recorder.rgba();
    const rect = rects[picture++];
    const w = rect.w * scale;
    const indexed = new Uint8Array(w * rect.h * scale);
    for (let y = 0; y < rect.h; ++y) {
      const row = y * scale * w;
      for (let x = 0, k = 4 * ((rect.y + y) * width + rect.x); x < rect.w; ++x, k += 4) {
        indexed.fill(lookup(p, rgba[k], rgba[k + 1], rgba[k + 2]), row + x * scale, row + (x + 1) * scale);
      }
      for (let copy = 1; copy < scale; ++copy) indexed.copyWithin(row + copy * w, row, row + w);
    }
    corner = Uint8Array.of(lookup(p, rgba[0], rgba[1], rgba[2]));
    writer.addFrame(rect.x * scale, rect.y * scale, w, rect.h * scale, indexed, { delay: run.delay, disposal: 1 });
    step(1);
  }
  return buffer.subarray(0, writer.end());
}
