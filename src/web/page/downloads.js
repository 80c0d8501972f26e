// The downloads: the GIF and the sheet, made by the capture worker (capture.js, a core of its
// own that plays the command from a fresh panel with the skin in use, so that the panel shown
// is never disturbed and the page goes on however long it takes), and the PNG of the panel as
// shown, each at the chosen scale. A download that takes a while says so, with how far it has
// come.
import { playedCommand, unreadable } from './notation.js';
import { chosenGame, notice } from './page_record.js';

// A download that takes longer than this says that it is being made.
const WORKING_MS = 250;

export const downloadScale = (page) => Number(page.ui.scale.value);

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function startWorker(page) {
  const capture = page.capture;
  const worker = new Worker(new URL('capture.js', import.meta.url), { type: 'module' });
  worker.onmessage = (event) => {
    const reply = event.data;
    const request = capture.pending.get(reply.id);
    if (!request) return;
    if (reply.progress !== undefined) {
      request.progress?.(reply.progress);
    } else if (reply.error !== undefined) {
      stopWorker(page, reply.error);
    } else {
      capture.pending.delete(reply.id);
      request.resolve(reply);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    stopWorker(page, event.message || 'it could not start');
  };
  return worker;
}

// A worker that failed is let go with what it was doing; the next download starts another.
function stopWorker(page, why) {
  const capture = page.capture;
  capture.worker?.terminate();
  capture.worker = null;
  capture.skin = null;
  for (const request of capture.pending.values()) request.reject(new Error(why));
  capture.pending.clear();
}

// Sends a request to the worker, with the skin in use first when it has another.
function ask(page, request, progress) {
  const capture = page.capture;
  if (!capture.worker) capture.worker = startWorker(page);
  const send = (message, onProgress) => new Promise((resolve, reject) => {
    const id = ++capture.requests;
    capture.pending.set(id, { resolve, reject, progress: onProgress });
    capture.worker.postMessage({ id, ...message });
  });
  const skin = page.skin;
  if (capture.skin !== skin) {
    capture.skin = skin;
    send({ skin: { kind: skin.kind, name: skin.name, bytes: skin.bytes } }).catch(() => {});
  }
  return send(request, progress);
}

// Runs a download's request, saying "LABEL…" (and how far it has come) once it takes a while.
async function working(page, label, request) {
  let shown = null;
  const say = (fraction) => {
    shown = fraction === undefined ? `${label}…` : `${label}… ${Math.floor(100 * fraction)}%`;
    notice(page, shown);
  };
  const timer = setTimeout(() => { if (shown === null) say(); }, WORKING_MS);
  try {
    return await request(say);
  } finally {
    clearTimeout(timer);
    if (shown !== null && page.ui.notice.textContent === shown) notice(page, '');
  }
}

// The worker's reply to the request that `request(command)` makes of the command played, or
// null once the page has said why there is none (`what` names the download).
async function made(page, what, label, request) {
  const command = playedCommand(page);
  if (command === null) {
    unreadable(page);
    return null;
  }
  try {
    return await working(page, label, (say) => ask(page, request(command), say));
  } catch (error) {
    notice(page, `No ${what}: the worker that makes it failed (${error.message}).`);
    return null;
  }
}

async function downloadGif(page) {
  const reply = await made(page, 'GIF', 'Making the GIF', (command) =>
    ({ gif: command, ticksPerSecond: Number(page.ui.rate.value), scale: downloadScale(page), counts: page.counts }));
  if (!reply) return;
  if (reply.failed !== undefined) {
    notice(page, `No GIF: ${reply.failed}`);
    return;
  }
  notice(page, '');
  download(new Blob([reply.gif], { type: 'image/gif' }), 'kazanami.gif');
}

async function downloadSheet(page) {
  // A game's line gives its input windows' bands too.
  const game = chosenGame(page);
  const reply = await made(page, 'sheet', 'Making the sheet', (command) =>
    ({ sheet: command, scale: downloadScale(page), game, notation: game ? page.ui.command.value : '' }));
  if (!reply) return;
  if (reply.failed !== undefined) {
    notice(page, `No sheet: ${reply.failed}`);
  } else if (reply.refused !== undefined) {
    notice(page, `No sheet: ${reply.refused}.`);
  } else {
    notice(page, '');
    download(reply.sheet, 'kazanami-sheet.png');
  }
}

// The panel as shown, enlarged by pixel replication.
function downloadPng(page) {
  const { panel } = page.ui;
  const scale = downloadScale(page);
  const big = document.createElement('canvas');
  big.width = panel.width * scale;
  big.height = panel.height * scale;
  const ctx = big.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(panel, 0, 0, big.width, big.height);
  big.toBlob((blob) => download(blob, 'kazanami.png'), 'image/png');
}

export function setUp(page) {
  const { ui } = page;
  ui.gif.addEventListener('click', () => downloadGif(page));
  ui.png.addEventListener('click', () => downloadPng(page));
  ui.sheet.addEventListener('click', () => downloadSheet(page));
}
