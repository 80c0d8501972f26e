// The page: the program's window as a web page. The command box, the play/stop button, the
// message pane ("Listing") and the panel behave as the program's; the page adds the warnings
// of the command played under its listing (as kazanami-cli check gives them), share links
// (#c=COMMAND&t=TICK), downloads and skins dropped as files. Everything runs here: nothing is
// sent anywhere.
import { loadCore, loadPanelFont, TickClock } from './core.js';
import { makeGif } from './gif.js';

// A link's fragment longer than this is refused before it is decoded: the command box plays
// 1023 bytes, whose longest spelling as percent-encoded UTF-8 is well under it.
const MAX_FRAGMENT = 16384;
// The skin reader refuses larger files; the page does so before reading them.
const MAX_SKIN_BYTES = 64 * 1024 * 1024;
// The sheet's pixels are kazanami-cli's at its default scale.
const SHEET_SCALE = 2;

const $ = (id) => document.getElementById(id);
const ui = {
  panel: $('panel'), command: $('command'), play: $('play'), listing: $('listing'),
  warnings: $('warnings'),
  share: $('share'), gif: $('gif'), rate: $('rate'), png: $('png'), sheet: $('sheet'), skin: $('skin'),
  skinFile: $('skinfile'),
  notice: $('notice'),
};
const context = ui.panel.getContext('2d');

let core = null;
let clock = null;
let held = false;         // a link's playback held at its tick, until Play resumes it
let shownPresents = -1;
let shownWarnings = -1;
let frameRequested = false;
let hiddenTimer = 0;
// The skin in use, so that the recorder plays with it too.
let skin = { kind: 'default', name: '', bytes: null };
const droppedSkins = new Map();  // option value -> { name, bytes }
let recorder = null;
let recorderSkin = null;

function notice(text) { ui.notice.textContent = text; }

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
  }
}

// Each warning: its column and text, then the line as played with a caret under the place.
function showWarnings(warnings) {
  const items = warnings.map((w) => {
    const item = document.createElement('li');
    const note = document.createElement('p');
    note.textContent = `Column ${w.column}: ${w.text}`;
    const place = document.createElement('pre');
    place.textContent = `${w.line}\n${w.caret}`;
    item.append(note, place);
    return item;
  });
  ui.warnings.firstElementChild.replaceChildren(...items);
  ui.warnings.hidden = warnings.length === 0;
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
  if (held) {
    held = false;
    clock.run(clock.done);
  } else if (core.playing) {
    core.stop();
    clock.hold();
  } else {
    await loadPanelFont();
    core.toggle(ui.command.value);
    if (core.playing) clock.run();
  }
  draw();
  showTexts();
  requestFrame();
}

// Plays the command of a link, or holds it at tick `t`.
async function playLink(command, tick) {
  ui.command.value = command;
  await loadPanelFont();
  held = false;
  core.play(command);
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

// The fragment as {command, tick}, or a reason it cannot be played.
function readFragment(hash) {
  const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
  if (!fragment) return null;
  if (fragment.length > MAX_FRAGMENT) {
    return { error: `This link is too long to hold a command (${fragment.length} characters; at most ${MAX_FRAGMENT}).` };
  }
  let command = null, tick = null;
  for (const part of fragment.split('&')) {
    const eq = part.indexOf('=');
    const key = eq < 0 ? part : part.slice(0, eq);
    const value = eq < 0 ? '' : part.slice(eq + 1);
    if (key === 'c') {
      try {
        command = decodeURIComponent(value);
      } catch {
        return { error: 'This link\'s command is not valid percent-encoded UTF-8, so nothing was played.' };
      }
    } else if (key === 't') {
      if (!/^[0-9]{1,15}$/.test(value)) return { error: `This link's tick "t=${value.slice(0, 20)}" is not a whole number of ticks.` };
      tick = Number(value);
    }
  }
  if (command === null) return null;
  return { command, tick };
}

async function openLink() {
  const link = readFragment(location.hash);
  if (!link) return;
  if (link.error) {
    notice(link.error);
    return;
  }
  notice('');
  await playLink(link.command, link.tick);
}

function linkFor(command) {
  const base = location.href.split('#')[0];
  return `${base}#c=${encodeURIComponent(core.playedText(command))}`;
}

async function share() {
  const link = linkFor(ui.command.value);
  try {
    await navigator.clipboard.writeText(link);
    notice(`Link copied: ${link}`);
  } catch {
    notice(`Link (copy it from here): ${link}`);
  }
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

// The recorder core with the skin in use.
async function readyRecorder() {
  await loadPanelFont();
  if (!recorder) recorder = await loadCore();
  if (recorderSkin !== skin) {
    applySkin(recorder, skin);
    recorderSkin = skin;
  }
  return recorder;
}

async function downloadGif() {
  await readyRecorder();
  const gif = makeGif(recorder, ui.command.value, Number(ui.rate.value));
  if (!gif) {
    notice(`No GIF: ${recorder.message.replace(/\r\n/g, ' ')}`);
    return;
  }
  notice('');
  download(new Blob([gif], { type: 'image/gif' }), 'kazanami.gif');
}

async function downloadSheet() {
  await readyRecorder();
  const sheet = recorder.sheet(ui.command.value, SHEET_SCALE);
  if (!sheet) {
    notice(`No sheet: ${recorder.message.replace(/\r\n/g, ' ')}`);
    return;
  }
  notice('');
  const canvas = document.createElement('canvas');
  canvas.width = sheet.width;
  canvas.height = sheet.height;
  canvas.getContext('2d').putImageData(new ImageData(sheet.rgba, sheet.width, sheet.height), 0, 0);
  canvas.toBlob((blob) => download(blob, 'kazanami-sheet.png'), 'image/png');
}

function downloadPng() {
  ui.panel.toBlob((blob) => download(blob, 'kazanami.png'), 'image/png');
}

function applySkin(target, s) {
  if (s.kind === 'default') target.useDefaultSkin();
  else if (s.kind === 'sample') target.useSampleSkin();
  else target.useSkin(s.bytes, s.name);
}

function chooseSkin(value) {
  let next;
  if (value === 'default') next = { kind: 'default', name: '', bytes: null };
  else if (value === 'sample') next = { kind: 'sample', name: 'arcade.dll', bytes: null };
  else next = { kind: 'file', ...droppedSkins.get(value) };
  if (next.kind === 'default') core.useDefaultSkin();
  else if (next.kind === 'sample') core.useSampleSkin();
  else core.useSkin(next.bytes, next.name);
  skin = next;
  notice('');
  draw();
  showTexts();
}

async function openSkinFile(file) {
  if (!core || !file) return;
  let ok = false;
  if (file.size > MAX_SKIN_BYTES) {
    // Not read at all; the message pane says it failed as the program says it.
    core.useSkin(new Uint8Array(0), file.name);
    notice(`${file.name}: not a skin: larger than 64 MiB`);
  } else {
    const bytes = new Uint8Array(await file.arrayBuffer());
    ok = core.useSkin(bytes, file.name);
    if (ok) {
      const value = `file:${droppedSkins.size}`;
      droppedSkins.set(value, { name: file.name, bytes });
      ui.skin.append(new Option(file.name, value));
      ui.skin.value = value;
      skin = { kind: 'file', name: file.name, bytes };
      notice('');
    } else {
      notice(`${file.name}: ${core.skinReason}`);
    }
  }
  if (!ok) ui.skin.value = [...ui.skin.options].find((o) => optionSkinMatches(o.value))?.value ?? 'default';
  draw();
  showTexts();
}

function optionSkinMatches(value) {
  if (skin.kind === 'default') return value === 'default';
  if (skin.kind === 'sample') return value === 'sample';
  return droppedSkins.get(value)?.bytes === skin.bytes;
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
ui.share.addEventListener('click', share);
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
window.addEventListener('hashchange', openLink);

async function start() {
  loadPanelFont();
  try {
    core = await loadCore();
  } catch (error) {
    notice(`The page could not start: ${error.message ?? error}`);
    return;
  }
  clock = new TickClock(core);
  for (const control of [ui.play, ui.share, ui.gif, ui.rate, ui.png, ui.sheet, ui.skin, ui.skinFile]) control.disabled = false;
  draw();
  showTexts();
  performance.mark('kazanami-interactive');
  await openLink();
}

start();
