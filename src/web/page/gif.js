// The playback as an animated GIF, as kazanami-cli writes it: the recorder core plays the
// command from a fresh panel and plans the GIF (playback/gif_plan.h: the timing shared with
// the CLI, one palette, each picture's changed rectangle, long delays as repeats); here the
// plan is only written out, with omggif. It runs in the downloads' worker (capture.js), so
// however long it takes the page goes on.
import { GifWriter } from './omggif.js';

// What a picture weighs in the progress against a repeat.
const REPEAT_WEIGHT = 1 / 64;
// Pictures surveyed between two words of progress.
const SURVEY_STEP = 16;

// The GIF file of `command` played with the recorder's skin, timed at `ticksPerSecond` (62.5
// or 60), its pictures `scale` times the panel's size by pixel replication, or null when it
// does not parse. progress(fraction) is told how far it has come, often.
export function makeGif(recorder, command, ticksPerSecond = 62.5, progress = () => {}, scale = 1) {
  if (!recorder.record(command, ticksPerSecond)) return null;
  const pictures = recorder.gifPictures;
  // The survey, then each frame: a picture weighs 1 in each, a repeat REPEAT_WEIGHT.
  let done = 0;
  let work = 2 * pictures;
  const step = (amount) => {
    done += amount;
    progress(done / work);
  };
  for (let left = pictures; left > 0;) {
    const before = left;
    left = recorder.gifSurvey(SURVEY_STEP);
    step(before - left);
  }
  const count = recorder.gifFrames;
  const frames = [];
  for (let i = 0; i < count; ++i) frames.push(recorder.gifFrame(i));
  work = 2 * pictures + frames.filter((f) => f.repeat).length * REPEAT_WEIGHT;

  const palette = recorder.gifPalette;
  let size = 2;
  while (size < palette.length) size *= 2;
  const colors = palette.concat(new Array(size - palette.length).fill(0));
  const transparent = recorder.gifTransparent;
  const disposal = recorder.gifClears ? 2 : 1;
  // Room for the worst case: every rectangle uncompressed at 12 bits a pixel, plus headers.
  let room = 1024 + 3 * 256;
  for (const f of frames) room += (f.repeat && disposal === 1 ? 1 : f.w * f.h * scale * scale) * 2 + 64;
  const buffer = new Uint8Array(room);
  const writer = new GifWriter(buffer, recorder.width * scale, recorder.height * scale, {
    loop: 0,
    palette: colors,
    ...(transparent >= 0 ? { background: transparent } : {}),
  });
  const options = (f) => ({ delay: f.delay, disposal, ...(transparent >= 0 ? { transparent } : {}) });
  frames.forEach((f, i) => {
    const indices = recorder.gifIndices(i, scale);
    if (f.repeat && disposal === 1) {
      writer.addFrame(0, 0, 1, 1, indices, options(f));
      step(REPEAT_WEIGHT);
    } else {
      writer.addFrame(f.x * scale, f.y * scale, f.w * scale, f.h * scale, indices, options(f));
      step(f.repeat ? REPEAT_WEIGHT : 1);
    }
  });
  return buffer.subarray(0, writer.end());
}
