// The downloads' capture: a worker with a core of its own that plays a command from a fresh
// panel with the skin in use and captures its frames for the GIF, or its steps for the sheet,
// so that neither disturbs the panel shown nor holds up the page, however long it takes. The
// page (downloads.js) sends one request at a time:
//   {id, skin: {kind, name, bytes}}        the skin to use from now on ('default', 'builtin'
//                                          by its name, 'file' with its bytes)
//   {id, gif: COMMAND, ticksPerSecond, scale, counts} -> {id, gif: Uint8Array} or
//                                             {id, failed: MESSAGE} (ticks of 16 ms at 62.5,
//                                             the default, or 1/60 s; counts: the history's)
//   {id, sheet: COMMAND, scale, game, notation} -> {id, sheet: Blob (PNG)} or
//                                             {id, failed: MESSAGE} or {id, refused: WHY}
//                                             (game and notation: the windows' bands)
// and while a request runs it gets {id, progress: FRACTION} now and then. MESSAGE is the
// program's message pane, one line; WHY says why a sheet cannot be made. Anything that goes
// wrong otherwise is {id, error: TEXT}, after which the page starts a new worker.
import { loadCore } from './core.js';
import { makeGif } from './gif.js';

// How often a running request says how far it has come.
const PROGRESS_MS = 100;

// The worker's one record: its core, started at the first request, and the requests waiting
// their turn.
const capture = { core: null, queue: Promise.resolve() };

function useSkin(core, skin) {
  if (skin.kind === 'default') core.useDefaultSkin();
  else if (skin.kind === 'builtin') core.useBuiltinSkin(skin.name);
  else core.useSkin(skin.bytes, skin.name);
}

const paneLine = (core) => core.message.replace(/\r\n/g, ' ');

function progressTeller(id) {
  let told = performance.now();
  return (fraction) => {
    const now = performance.now();
    if (now - told < PROGRESS_MS) return;
    told = now;
    postMessage({ id, progress: fraction });
  };
}

// Whether this browser can hold a canvas of width x height: a canvas too large for it draws
// nothing (a pixel put in its far corner does not read back).
function canvasHolds(canvas) {
  const ctx = canvas.getContext('2d');
  if (!ctx) return false;
  ctx.fillStyle = '#010203';
  ctx.fillRect(canvas.width - 1, canvas.height - 1, 1, 1);
  return ctx.getImageData(canvas.width - 1, canvas.height - 1, 1, 1).data[3] === 255;
}

async function sheet(core, id, command, scale, game, notation) {
  const glyphs = await core.loadGlyphs(command);
  if (glyphs) return { id, failed: `the panel font's glyphs could not be loaded (${glyphs})` };
  core.sheetWindows(game ?? '', notation ?? '');
  const laid = core.layOutSheet(command, scale);
  if (!laid) return { id, failed: paneLine(core) };
  if (laid.refusal) return { id, refused: laid.refusal };
  const big = new OffscreenCanvas(laid.width, laid.height);
  if (!canvasHolds(big)) {
    return { id, refused: `the sheet would be ${laid.width}x${laid.height} pixels, more than this browser holds in one picture (kazanami-cli sheet makes it)` };
  }
  // Drawn unscaled, then enlarged by the canvas: without smoothing, `scale` times is pixel
  // replication.
  const pixels = core.drawSheet(laid);
  const small = new OffscreenCanvas(pixels.width, pixels.height);
  small.getContext('2d').putImageData(pixels, 0, 0);
  core.freeSheet();
  const ctx = big.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(small, 0, 0, laid.width, laid.height);
  return { id, sheet: await big.convertToBlob({ type: 'image/png' }) };
}

// Requests run one after another, in the order they came.
onmessage = (event) => {
  capture.queue = capture.queue.then(() => handle(event.data));
};

async function handle(request) {
  const { id } = request;
  try {
    if (!capture.core) capture.core = await loadCore();
    const { core } = capture;
    if (request.skin) {
      useSkin(core, request.skin);
      postMessage({ id, done: true });
    } else if (request.gif !== undefined) {
      // With the counts, their digits too.
      const glyphs = await core.loadGlyphs(request.gif) ?? (request.counts ? await core.loadGlyphs('0123456789+') : null);
      if (glyphs) {
        postMessage({ id, failed: `the panel font's glyphs could not be loaded (${glyphs})` });
        return;
      }
      core.setCounts(Boolean(request.counts));
      const gif = makeGif(core, request.gif, request.ticksPerSecond ?? 62.5, progressTeller(id), request.scale ?? 1);
      if (gif) postMessage({ id, gif }, [gif.buffer]);
      else postMessage({ id, failed: paneLine(core) });
    } else if (request.sheet !== undefined) {
      core.setCounts(false);
      const reply = await sheet(core, id, request.sheet, request.scale, request.game, request.notation);
      postMessage(reply);
    }
  } catch (error) {
    postMessage({ id, error: String(error?.message ?? error) });
  }
}
