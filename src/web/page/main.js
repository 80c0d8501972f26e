// The page: the program's window as a web page. The command box, the play/stop button, the
// message pane ("Listing") and the panel behave as the program's; the page adds the parse
// error's place and the warnings of the command played under its listing (as kazanami-cli
// check gives them, the error's place marked in the box too), examples to play, share links
// (#c=COMMAND&t=TICK), downloads at a chosen scale (made by the recorder, a worker:
// recorder.js), skins dropped as files, and recording a combo from a pad or the keyboard
// (record.js). With a game chosen as the Notation, the box holds that game's combo notation:
// its translation is shown under the box and played, its notes under the listing, and its
// links are #n=NOTATION&game=GAME&t=TICK. Everything runs here: nothing is sent anywhere.
import { loadCore, TickClock } from './core.js';
import { overlayLink, readFragment } from './link.js';
import { InputRecorder } from './record.js';

// The skin reader refuses larger files; the page does so before reading them.
const MAX_SKIN_BYTES = 64 * 1024 * 1024;
// Dropped skins kept for the Skin list, the least recently used let go first.
const KEPT_SKINS = 4;
// A download that takes longer than this says that it is being made.
const WORKING_MS = 250;

const $ = (id) => document.getElementById(id);
const ui = {
  panel: $('panel'), command: $('command'), play: $('play'), listing: $('listing'),
  warnings: $('warnings'), error: $('error'), marks: document.querySelector('.command-marks'),
  share: $('share'), embed: $('embed'), embedBox: $('embed-box'), embedBg: $('embed-bg'),
  embedLoop: $('embed-loop'), embedLink: $('embed-link'), embedCode: $('embed-code'), gif: $('gif'),
  rate: $('rate'), png: $('png'), sheet: $('sheet'), scale: $('scale'), skin: $('skin'),
  skinFile: $('skinfile'),
  record: $('record'), recordInputs: $('record-inputs'),
  notice: $('notice'),
  notation: $('notation'), translation: $('translation'), translated: $('translated'),
  useTranslation: $('use-translation'), notes: $('notes'),
};
const context = ui.panel.getContext('2d');

let core = null;
let clock = null;
let held = false;         // a link's playback held at its tick, until Play resumes it
let shownPresents = -1;
let shownWarnings = -1;
let frameRequested = false;
let hiddenTimer = 0;
// The skin in use, so that the recorder plays with it too; a dropped one with its option.
let skin = { kind: 'default', name: '', bytes: null };
// Option value -> { name, bytes }, least recently used first. Files of the same bytes share
// them.
const droppedSkins = new Map();
let droppedCount = 0;
let live = null;          // the recorder of a pad or the keyboard
let recorder = null;      // the worker, started at the first download
let recorderSkin = null;  // the skin it was last given
let requests = 0;
const pending = new Map();  // request id -> { resolve, reject, progress }

function notice(text) { ui.notice.textContent = text; }

// Loads the glyphs that the panel may draw for `command`; says so when some cannot be had,
// until they come.
const GLYPHS_MISSING = 'Some of the panel font\'s glyphs could not be loaded';
async function loadGlyphs(command) {
  const failed = await core.loadGlyphs(command);
  if (failed) notice(`${GLYPHS_MISSING} (${failed}): titles and captions lack them.`);
  else if (ui.notice.textContent.startsWith(GLYPHS_MISSING)) notice('');
}

function draw() {
  if (core.presents === shownPresents) return;
  shownPresents = core.presents;
  context.putImageData(core.imageData(), 0, 0);
}

function showTexts() {
  if (document.title !== core.title) document.title = core.title;
  ui.play.textContent = core.playing && !held ? 'Stop' : 'Play';
  const message = core.message.replace(/\r\n/g, '\n');
  if (ui.listing.textContent !== message) ui.listing.textContent = message;
  const serial = core.warningsSerial;
  if (serial !== shownWarnings) {
    shownWarnings = serial;
    showWarnings(core.warnings);
    showError(core.error);
  }
}

// A warning or a note as a list item: its column and text, then its line with a caret under
// the place.
function placedItem(text, w) {
  const item = document.createElement('li');
  const note = document.createElement('p');
  note.textContent = `Column ${w.column}: ${text}`;
  const place = document.createElement('pre');
  place.textContent = `${w.line}\n${w.caret}`;
  item.append(note, place);
  return item;
}

// The parse error as kazanami-cli check gives it: its column and the program's message, the
// line as played with a caret under the place; the place marked in the box as well (where the
// box holds the command itself, not a notation translated).
function showError(error) {
  const [note, place] = ui.error.children;
  note.textContent = error ? (error.unit < 0 ? error.text : `Column ${error.column}: ${error.text}`) : '';
  place.textContent = error && error.unit >= 0 ? `${error.line}\n${error.caret}` : '';
  place.hidden = !place.textContent;
  ui.error.hidden = !error;
  markInBox(error && error.unit >= 0 && !game() ? error.unit : -1);
}

// Marks the character at `unit` of the box's text (or the end, past it) under the box's own
// text; -1 takes the mark away. The box's text changing takes it away too.
function markInBox(unit) {
  const text = ui.command.value;
  if (unit < 0 || unit > text.length) {
    ui.marks.replaceChildren();
    ui.command.removeAttribute('aria-invalid');
    return;
  }
  const mark = document.createElement('mark');
  // A surrogate pair is marked whole; past the end, a space's width.
  const end = unit + (text.codePointAt(unit) > 0xFFFF ? 2 : 1);
  mark.textContent = unit < text.length && text[unit] !== '\n' ? text.slice(unit, end) : ' ';
  const rest = unit < text.length && text[unit] !== '\n' ? text.slice(end) : text.slice(unit);
  ui.marks.replaceChildren(text.slice(0, unit), mark, rest);
  ui.command.setAttribute('aria-invalid', 'true');
  fitMarks();
}

function fitMarks() {
  if (!ui.marks.firstChild) return;
  // The box's text wraps within its client width (a scroll bar narrows it): so do the marks.
  const style = getComputedStyle(ui.command);
  ui.marks.style.width = `${ui.command.clientWidth + parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth)}px`;
  ui.marks.scrollTop = ui.command.scrollTop;
}

// Each warning, with the line as played.
function showWarnings(warnings) {
  const items = warnings.map((w) => placedItem(w.text, w));
  ui.warnings.firstElementChild.replaceChildren(...items);
  ui.warnings.hidden = warnings.length === 0;
}

// The Notation choice: a game's name, or '' for Kazanami's own command language.
const game = () => ui.notation.value;

// The box's text as the chosen game writes it, translated; null for a Kazanami command.
function translation() {
  if (!core || !game()) return null;
  return core.translate(game(), ui.command.value);
}

// The command that Play, the downloads and a Kazanami link use: the box's text, or its
// translation (null when the notation cannot be read).
function playedCommand() {
  const t = translation();
  if (!t) return ui.command.value;
  return t.failed ? null : t.command;
}

// The translation under the box and its notes under the listing (its error, when it cannot
// be read), placed as the warnings are.
function showTranslation() {
  const t = translation();
  ui.translation.hidden = !t || t.failed;
  ui.translated.textContent = t && !t.failed ? t.command : '';
  const items = !t ? [] : t.failed ? [placedItem(`error: ${t.error.text}`, t.error)]
    : t.notes.map((n) => placedItem(n.text, n));
  if (t?.failed) items[0].className = 'error';
  ui.notes.firstElementChild.replaceChildren(...items);
  ui.notes.hidden = items.length === 0;
}

function unreadable() {
  const t = translation();
  notice(`The notation cannot be read (column ${t.error.column}): ${t.error.text}`);
}

// A game shown with its skin, where the skin menu has it.
function chooseNotation(value) {
  ui.notation.value = value;
  const skinName = core.games.find((g) => g.name === value)?.skin;
  if (skinName && [...ui.skin.options].some((o) => o.value === skinName) && ui.skin.value !== skinName) {
    ui.skin.value = skinName;
    ui.skin.dispatchEvent(new Event('change'));
  }
  showTranslation();
}

function frame() {
  frameRequested = false;
  clock.pump();
  draw();
  showTexts();
  if (clock.running) requestFrame();
}

function requestFrame() {
  if (frameRequested || document.hidden) return;
  frameRequested = true;
  requestAnimationFrame(frame);
}

// A hidden tab gets no animation frames: its title still follows the playback, and on its
// return the next frame catches up in one step.
document.addEventListener('visibilitychange', () => {
  clearInterval(hiddenTimer);
  if (!core || !clock) return;
  if (document.hidden) {
    hiddenTimer = setInterval(() => { clock.pump(); showTexts(); }, 1000);
  } else {
    requestFrame();
  }
});

async function toggle() {
  if (!core) return;
  // Enter or Play while recording ends the recording, whose command then plays.
  if (live?.active) {
    live.stop();
    return;
  }
  if (held) {
    held = false;
    clock.run(clock.done);
  } else if (core.playing) {
    core.stop();
    clock.hold();
  } else {
    const command = playedCommand();
    if (command === null) {
      unreadable();
      return;
    }
    await loadGlyphs(command);
    core.toggle(command);
    if (core.playing) clock.run();
  }
  draw();
  showTexts();
  requestFrame();
}

// Plays the command of a link on a fresh panel, as a page just loaded would, or holds it at
// tick `t`; the box shows `typed` (the notation of a notation link), else the command.
async function playLink(command, tick, typed = command) {
  live?.cancel();
  ui.command.value = typed;
  await loadGlyphs(command);
  held = false;
  core.play(command);
  shownPresents = -1;
  clock.hold();
  if (core.playing) {
    if (tick === null) {
      clock.run();
    } else {
      core.deliver(tick);
      clock.done = tick;
      held = core.playing;
    }
  }
  draw();
  showTexts();
  requestFrame();
}

async function openLink() {
  if (!core) return;  // start() opens the link once the core is there
  const link = readFragment(location.hash);
  if (!link) return;
  if (link.error) {
    notice(link.error);
    return;
  }
  if (link.notation !== null && !core.games.some((g) => g.name === link.game)) {
    const names = core.games.map((g) => g.name).join(', ');
    notice(`This link's game "${(link.game ?? '').slice(0, 40)}" is none of the games there are (${names}), so nothing was played.`);
    return;
  }
  notice('');
  if (link.notation !== null) {
    ui.command.value = link.notation;
    chooseNotation(link.game);
    const t = translation();
    if (t.failed) {
      unreadable();
      return;
    }
    await playLink(t.command, link.tick, link.notation);
    return;
  }
  if (game()) chooseNotation('');
  await playLink(link.command, link.tick);
}

function linkFor(command) {
  const base = location.href.split('#')[0];
  return `${base}#c=${encodeURIComponent(core.playedText(command))}`;
}

// A notation link keeps the game: #n=NOTATION&game=GAME, the notation's first line.
function notationLinkFor(notation) {
  const base = location.href.split('#')[0];
  const line = notation.split('\n')[0].replace(/\r$/, '');
  return `${base}#n=${encodeURIComponent(line)}&game=${encodeURIComponent(game())}`;
}

async function share() {
  const link = game() ? notationLinkFor(ui.command.value) : linkFor(ui.command.value);
  try {
    await navigator.clipboard.writeText(link);
    notice(`Link copied: ${link}`);
  } catch {
    notice(`Link (copy it from here): ${link}`);
  }
}

// The overlay view's link of the command in the box, with the embedding's choices and the
// downloads' scale, and an iframe of it at the panel's size at that scale.
const escapeAttribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
function embedParts() {
  const command = playedCommand();
  if (command === null) return { link: '', code: '' };
  const played = core.playedText(command);
  const scale = downloadScale();
  const choice = ui.embedBg.value;
  const bg = choice === '' ? null : choice === 'transparent' ? choice : parseInt(choice, 16);
  const link = overlayLink(location.href.split('#')[0], played, { scale, bg, loop: ui.embedLoop.checked });
  const title = `Kazanami: ${played.length > 60 ? `${played.slice(0, 60)}…` : played}`;
  const code = `<iframe src="${escapeAttribute(link)}" width="${ui.panel.width * scale}" height="${ui.panel.height * scale}" ` +
    `title="${escapeAttribute(title)}" style="border:0" loading="lazy"></iframe>`;
  return { link, code };
}
function fillEmbed() {
  if (ui.embedBox.hidden || !core) return;
  const { link, code } = embedParts();
  ui.embedLink.value = link;
  ui.embedCode.value = code;
}
async function copy(text, copied, shownBelow) {
  try {
    await navigator.clipboard.writeText(text);
    notice(copied);
  } catch {
    notice(shownBelow);
  }
}
// Embed shows the link and the snippet, and copies the snippet.
async function embed() {
  ui.embedBox.hidden = false;
  ui.embed.setAttribute('aria-expanded', 'true');
  fillEmbed();
  await copy(ui.embedCode.value, 'Embed snippet copied; the overlay link is beside it.', 'Copy the embed snippet or the overlay link from here.');
}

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

function startRecorder() {
  const worker = new Worker(new URL('recorder.js', import.meta.url), { type: 'module' });
  worker.onmessage = (event) => {
    const reply = event.data;
    const request = pending.get(reply.id);
    if (!request) return;
    if (reply.progress !== undefined) {
      request.progress?.(reply.progress);
    } else if (reply.error !== undefined) {
      stopRecorder(reply.error);
    } else {
      pending.delete(reply.id);
      request.resolve(reply);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    stopRecorder(event.message || 'it could not start');
  };
  return worker;
}

// A recorder that failed is let go with what it was doing; the next download starts another.
function stopRecorder(why) {
  recorder?.terminate();
  recorder = null;
  recorderSkin = null;
  for (const request of pending.values()) request.reject(new Error(why));
  pending.clear();
}

// Sends a request to the recorder, with the skin in use first when it has another.
function ask(request, progress) {
  if (!recorder) recorder = startRecorder();
  const send = (message, onProgress) => new Promise((resolve, reject) => {
    const id = ++requests;
    pending.set(id, { resolve, reject, progress: onProgress });
    recorder.postMessage({ id, ...message });
  });
  if (recorderSkin !== skin) {
    recorderSkin = skin;
    send({ skin: { kind: skin.kind, name: skin.name, bytes: skin.bytes } }).catch(() => {});
  }
  return send(request, progress);
}

// Runs a download's request, saying "LABEL…" (and how far it has come) once it takes a while.
async function working(label, request) {
  let shown = null;
  const say = (fraction) => {
    shown = fraction === undefined ? `${label}…` : `${label}… ${Math.floor(100 * fraction)}%`;
    notice(shown);
  };
  const timer = setTimeout(() => { if (shown === null) say(); }, WORKING_MS);
  try {
    return await request(say);
  } finally {
    clearTimeout(timer);
    if (shown !== null && ui.notice.textContent === shown) notice('');
  }
}

const downloadScale = () => Number(ui.scale.value);

async function downloadGif() {
  const command = playedCommand();
  if (command === null) {
    unreadable();
    return;
  }
  let reply;
  try {
    const request = { gif: command, ticksPerSecond: Number(ui.rate.value), scale: downloadScale() };
    reply = await working('Making the GIF', (say) => ask(request, say));
  } catch (error) {
    notice(`No GIF: the recorder failed (${error.message}).`);
    return;
  }
  if (reply.failed !== undefined) {
    notice(`No GIF: ${reply.failed}`);
    return;
  }
  notice('');
  download(new Blob([reply.gif], { type: 'image/gif' }), 'kazanami.gif');
}

async function downloadSheet() {
  const command = playedCommand();
  if (command === null) {
    unreadable();
    return;
  }
  let reply;
  try {
    reply = await working('Making the sheet', (say) => ask({ sheet: command, scale: downloadScale(), game: game(), notation: game() ? ui.command.value : '' }, say));
  } catch (error) {
    notice(`No sheet: the recorder failed (${error.message}).`);
    return;
  }
  if (reply.failed !== undefined) {
    notice(`No sheet: ${reply.failed}`);
  } else if (reply.refused !== undefined) {
    notice(`No sheet: ${reply.refused}.`);
  } else {
    notice('');
    download(reply.sheet, 'kazanami-sheet.png');
  }
}

// The panel as shown, enlarged by pixel replication.
function downloadPng() {
  const scale = downloadScale();
  const big = document.createElement('canvas');
  big.width = ui.panel.width * scale;
  big.height = ui.panel.height * scale;
  const ctx = big.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(ui.panel, 0, 0, big.width, big.height);
  big.toBlob((blob) => download(blob, 'kazanami.png'), 'image/png');
}

// An example of the help: in the box, and played on a fresh panel, as its link would be.
async function playExample(command) {
  if (!core) return;
  notice('');
  if (game()) chooseNotation('');
  await playLink(command, null);
}

// The menu's built-in skins, after the default: each by its name, with the family it is for.
function offerBuiltinSkins() {
  const dropped = ui.skin.querySelector('option[value^="file:"]');
  for (const { name, family } of core.builtinSkins) {
    const option = new Option(family ? `${name}.dll: ${family.split(':')[0]}` : `${name}.dll`, name);
    option.title = family;
    ui.skin.insertBefore(option, dropped);
  }
}

function chooseSkin(value) {
  let next;
  if (value === 'default') {
    next = { kind: 'default', name: '', bytes: null };
  } else if (value.startsWith('file:')) {
    const dropped = droppedSkins.get(value);
    // The most recently used last.
    droppedSkins.delete(value);
    droppedSkins.set(value, dropped);
    next = { kind: 'file', value, ...dropped };
  } else {
    next = { kind: 'builtin', name: value, bytes: null };
  }
  if (next.kind === 'default') core.useDefaultSkin();
  else if (next.kind === 'builtin') core.useBuiltinSkin(next.name);
  else core.useSkin(next.bytes, next.name);
  skin = next;
  notice('');
  draw();
  showTexts();
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  // A word at a time where both views allow it.
  const words = a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0 ? a.length >> 2 : 0;
  const wa = new Uint32Array(a.buffer, a.byteOffset, words), wb = new Uint32Array(b.buffer, b.byteOffset, words);
  for (let i = 0; i < words; ++i) if (wa[i] !== wb[i]) return false;
  for (let i = 4 * words; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// A file dropped again is the skin already kept under its name: chosen as it is, not kept
// twice. A new one goes in the list, the least recently used of the list going when it holds
// more than KEPT_SKINS.
async function openSkinFile(file) {
  if (!core || !file) return;
  let ok = false;
  if (file.size > MAX_SKIN_BYTES) {
    // Not read at all; the message pane says it failed as the program says it.
    core.useSkin(new Uint8Array(0), file.name);
    notice(`${file.name}: not a skin: larger than 64 MiB`);
  } else {
    let bytes = new Uint8Array(await file.arrayBuffer());
    let kept = null;
    for (const [value, dropped] of droppedSkins) {
      if (!sameBytes(dropped.bytes, bytes)) continue;
      bytes = dropped.bytes;
      if (dropped.name === file.name) kept = value;
    }
    if (kept) {
      ui.skin.value = kept;
      chooseSkin(kept);
      return;
    }
    ok = core.useSkin(bytes, file.name);
    if (ok) {
      const value = `file:${++droppedCount}`;
      droppedSkins.set(value, { name: file.name, bytes });
      ui.skin.append(new Option(file.name, value));
      for (const old of droppedSkins.keys()) {
        if (droppedSkins.size <= KEPT_SKINS) break;
        droppedSkins.delete(old);
        ui.skin.querySelector(`option[value="${old}"]`).remove();
      }
      ui.skin.value = value;
      skin = { kind: 'file', value, name: file.name, bytes };
      notice('');
    } else {
      notice(`${file.name}: ${core.skinReason}`);
    }
  }
  if (!ok) ui.skin.value = skin.kind === 'file' ? skin.value : skin.kind === 'builtin' ? skin.name : 'default';
  draw();
  showTexts();
}

ui.command.addEventListener('keydown', (e) => {
  if (e.key !== 'Enter' || e.isComposing || e.altKey || e.metaKey) return;
  if (e.shiftKey) return;  // the text box's own line break
  e.preventDefault();
  if (e.ctrlKey) {
    ui.command.setRangeText('\n', ui.command.selectionStart, ui.command.selectionEnd, 'end');
    ui.command.dispatchEvent(new Event('input', { bubbles: true }));
  } else {
    toggle();
  }
});
ui.play.addEventListener('click', toggle);
ui.command.addEventListener('input', () => markInBox(-1));
ui.command.addEventListener('scroll', fitMarks);
new ResizeObserver(fitMarks).observe(ui.command);
for (const example of document.querySelectorAll('button.example')) {
  example.addEventListener('click', () => playExample(example.dataset.command));
}
ui.share.addEventListener('click', share);
ui.embed.addEventListener('click', embed);
$('copy-link').addEventListener('click', () => copy(ui.embedLink.value, 'Overlay link copied.', 'Copy the overlay link from its box.'));
$('copy-code').addEventListener('click', () => copy(ui.embedCode.value, 'Embed snippet copied.', 'Copy the embed snippet from its box.'));
for (const control of [ui.embedBg, ui.embedLoop, ui.scale]) control.addEventListener('change', fillEmbed);
ui.command.addEventListener('input', fillEmbed);
ui.gif.addEventListener('click', downloadGif);
ui.png.addEventListener('click', downloadPng);
ui.sheet.addEventListener('click', downloadSheet);
ui.skin.addEventListener('change', () => chooseSkin(ui.skin.value));
ui.skinFile.addEventListener('change', () => { openSkinFile(ui.skinFile.files[0]); ui.skinFile.value = ''; });
document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dropping');
  openSkinFile(e.dataTransfer.files[0]);
});
// A link to the overlay view opens as a page of its own.
window.addEventListener('hashchange', () => {
  if (readFragment(location.hash)?.view === 'panel') location.reload();
  else openLink();
});
ui.command.addEventListener('input', () => showTranslation());
ui.notation.addEventListener('change', () => { chooseNotation(ui.notation.value); fillEmbed(); });
ui.useTranslation.addEventListener('click', () => {
  const t = translation();
  if (!t || t.failed) return;
  ui.command.value = t.command;
  chooseNotation('');
  fillEmbed();
  ui.command.focus();
});

// The letter of each panel button in a recorded command's Let clause, in button order; '' gives
// A-G for buttons 0-6. A game's button letters go here once the page offers a choice of game.
// A recording writes the chosen game's letters for its buttons (A-G for buttons 0-6 else).
function recordLetters() {
  const chosen = game();
  return (chosen && core.games.find((g) => g.name === chosen)?.letters) || '';
}

function startInputRecorder() {
  live = new InputRecorder({
    core, button: ui.record, inputs: ui.recordInputs, letters: recordLetters, notice,
    begin() {
      held = false;
      clock.hold();
      shownPresents = -1;
    },
    show() {
      draw();
      showTexts();
    },
    // The command goes into the box and plays, with its listing, as if typed: a command in
    // Kazanami's own language, whatever notation was chosen.
    async done(command) {
      draw();
      showTexts();
      if (!command) return;
      ui.command.value = command;
      if (game()) {
        ui.notation.value = '';
        showTranslation();
      }
      markInBox(-1);
      fillEmbed();
      await toggle();
    },
  });
}

async function start() {
  const link = readFragment(location.hash);
  if (link?.view === 'panel') {
    const { runPanelView } = await import('./panel_view.js');
    await runPanelView(link);
    return;
  }
  // A link that is not the overlay view's after all (a mistake in it, say) gets the whole page.
  document.documentElement.classList.remove('view-panel');
  try {
    core = await loadCore();
  } catch (error) {
    notice(`The page could not start: ${error.message ?? error}`);
    return;
  }
  clock = new TickClock(core);
  offerBuiltinSkins();
  startInputRecorder();
  for (const g of core.games) {
    const option = new Option(g.name, g.name);
    option.title = g.about;
    ui.notation.append(option);
  }
  for (const control of [ui.play, ui.share, ui.embed, ui.gif, ui.rate, ui.png, ui.sheet, ui.skin, ui.skinFile, ui.record,
    ui.notation, ...document.querySelectorAll('button.example')]) control.disabled = false;
  draw();
  showTexts();
  showTranslation();
  performance.mark('kazanami-interactive');
  await openLink();
  performance.mark('kazanami-first-panel');
  // The glyphs of Latin text, for the first command typed.
  loadGlyphs('');
}

start();
