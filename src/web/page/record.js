// Recording a combo from a pad or the keyboard: the lever and the buttons are sampled every
// 16 ms tick from the first input on, shown live on the panel (its history strip grows as the
// player presses) and written by the core as the command that plays them back exactly
// (kz_live_*). A recording ends when Record is pressed again, after 3 seconds without a change
// (that idle tail is not kept), or when a longer command would not fit the command box. The
// page never writes command text itself.
//
// Sources: pads in the Gamepad API's standard mapping (the d-pad, else the left stick past half
// way in eight directions, is the lever; face and shoulder buttons are panel buttons by a
// mapping the player can change), and the keyboard, leverless by default. The mappings are
// shown under "Record inputs" and kept in the browser's local storage.
import { TICK_MS, TickClock, now } from './core.js';

// Ticks without a change that end a recording: 3 seconds.
export const IDLE_TICKS = Math.ceil(3000 / TICK_MS);
// The stick moves the lever once it is further than this from the centre.
const DEAD_ZONE = 0.5;
const PANEL_BUTTONS = 7;
const KEYS_STORE = 'kazanami.record.keys';
const PAD_STORE = 'kazanami.record.pad';

const DIRECTIONS = ['up', 'down', 'left', 'right'];
// What a key can do: a direction, or press a panel button (0..6).
const ACTIONS = [...DIRECTIONS, 0, 1, 2, 3, 4, 5, 6];
const actionName = (a) => (typeof a === 'number' ? `Button ${a}` : a[0].toUpperCase() + a.slice(1));

// Leverless: W or Space up, A left, S down, D right; H is button 0, U I O buttons 1 2 3 and
// J K L buttons 4 5 6 (the panel's top and bottom rows).
export const DEFAULT_KEYS = Object.freeze({
  KeyW: 'up', Space: 'up', KeyA: 'left', KeyS: 'down', KeyD: 'right',
  KeyH: 0, KeyU: 1, KeyI: 2, KeyO: 3, KeyJ: 4, KeyK: 5, KeyL: 6,
});
// The standard mapping's face and shoulder buttons, in its order, and the panel button each
// presses: the left face, the top face and the right shoulder are the top row (1 2 3), the
// bottom face, the right face and the right trigger the bottom row (4 5 6), the left shoulder
// button 0; the left trigger nothing.
export const PAD_BUTTONS = ['Bottom face', 'Right face', 'Left face', 'Top face',
  'Left shoulder', 'Right shoulder', 'Left trigger', 'Right trigger'];
export const DEFAULT_PAD = Object.freeze([4, 5, 1, 2, 0, 3, null, 6]);
const PAD_UP = 12, PAD_DOWN = 13, PAD_LEFT = 14, PAD_RIGHT = 15;

// The lever in numpad notation from four directions held: left and right together are
// neutral, up and down together are up.
export function leverOf(up, down, left, right) {
  const x = left && right ? 0 : right ? 1 : left ? -1 : 0;
  const y = up ? 1 : down ? -1 : 0;
  return 5 + x + 3 * y;
}

// The lever from a stick (y grows downwards): neutral within the dead zone, else the nearest of
// eight directions by angle.
export function stickLever(x, y) {
  if (!(Math.hypot(x, y) > DEAD_ZONE)) return 5;
  const sector = (Math.round(Math.atan2(-y, x) / (Math.PI / 4)) + 8) % 8;
  return [6, 9, 8, 7, 4, 1, 2, 3][sector];
}

export function keyLabel(code) {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (/^Numpad[0-9]$/.test(code)) return `Numpad ${code.slice(6)}`;
  return code.replace(/([a-z])([A-Z0-9])/g, '$1 $2');
}

// A mapping as the page stores it takes a few hundred characters: a stored value longer than
// this is none, and is replaced by the defaults unread. Of a mapping's keys, at most MAX_KEYS
// are read.
const MAX_STORED = 4096;
const MAX_KEYS = 64;

// The stored value of `name` read as JSON; null for none, or for one that is not a mapping
// (too long, or not JSON), which the defaults then replace.
function readStored(name, defaults) {
  let text = null;
  try {
    text = localStorage.getItem(name);
  } catch {
    return null;  // storage refused: the defaults, for as long as the page lasts
  }
  if (text === null) return null;
  try {
    if (text.length <= MAX_STORED) return JSON.parse(text);
  } catch {
    // Not JSON: as too long.
  }
  store(name, defaults);
  return null;
}

export function loadKeys() {
  const stored = readStored(KEYS_STORE, DEFAULT_KEYS);
  if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return { ...DEFAULT_KEYS };
  const keys = {};
  for (const [code, action] of Object.entries(stored).slice(0, MAX_KEYS)) {
    if (/^[A-Za-z0-9]{1,32}$/.test(code) && ACTIONS.includes(action)) keys[code] = action;
  }
  return keys;
}

export function loadPad() {
  const stored = readStored(PAD_STORE, DEFAULT_PAD);
  if (!Array.isArray(stored) || stored.length !== PAD_BUTTONS.length) return [...DEFAULT_PAD];
  return stored.map((b) => (Number.isInteger(b) && b >= 0 && b < PANEL_BUTTONS ? b : null));
}

function store(name, value) {
  try {
    localStorage.setItem(name, JSON.stringify(value));
  } catch {
    // Storage refused (a private window, say): the mapping lasts as long as the page.
  }
}

function el(tag, props = {}, ...children) {
  const element = Object.assign(document.createElement(tag), props);
  element.append(...children);
  return element;
}

// The pads as they are now, through `mapping` (pad button -> panel button or null): the lever
// of the first pad off neutral, the panel buttons that any pad holds, and what each pad is.
export function readPads(mapping) {
  let pads = [];
  try {
    pads = [...(navigator.getGamepads?.() ?? [])].filter((p) => p && p.connected !== false);
  } catch {
    // No pads where the browser does not allow them.
  }
  let lever = 5, buttons = 0;
  const seen = [];
  for (const pad of pads) {
    if (pad.mapping !== 'standard') {
      seen.push(`${pad.id}: not in the standard mapping, not read`);
      continue;
    }
    seen.push(pad.id);
    const down = (i) => Boolean(pad.buttons[i]?.pressed);
    let padLever = leverOf(down(PAD_UP), down(PAD_DOWN), down(PAD_LEFT), down(PAD_RIGHT));
    if (padLever === 5) padLever = stickLever(pad.axes[0] ?? 0, pad.axes[1] ?? 0);
    if (lever === 5) lever = padLever;
    mapping.forEach((panel, i) => { if (panel !== null && down(i)) buttons |= 1 << panel; });
  }
  return { lever, buttons, seen };
}

// The input of the keys held (codes) through `keys` (code -> action) and of the pads: the
// keys' lever, else the pads'; the buttons of both.
export function inputOf(held, keys, padInput) {
  const on = (action) => { for (const code of held) if (keys[code] === action) return true; return false; };
  let lever = leverOf(on('up'), on('down'), on('left'), on('right'));
  let buttons = padInput.buttons;
  for (let b = 0; b < PANEL_BUTTONS; ++b) if (on(b)) buttons |= 1 << b;
  if (lever === 5) lever = padInput.lever;
  return { lever, buttons };
}

const editable = (target) => target instanceof Element && target.closest('textarea, input, select, [contenteditable]:not([contenteditable="false"])');

export class InputRecorder {
  // core: the page's Core; button: the Record button; inputs: the element that shows the
  // mappings; letters(): the letter of each panel button in order ('' for A-G); notice(text);
  // begin(): the page lets go of its playback; show(): the page draws the panel; done(command,
  // how): the recording's command ('' for none) once it ended ('stopped', 'idle', 'full').
  constructor({ core, button, inputs, letters, notice, begin, show, done }) {
    Object.assign(this, { core, button, inputs, letters, notice, begin, show, done });
    this.keys = loadKeys();
    this.pad = loadPad();
    this.held = new Set();       // codes of the mapped keys held
    this.padInput = { lever: 5, buttons: 0 };
    this.input = { lever: 5, buttons: 0 };
    this.active = false;
    this.capturing = null;       // the action whose key is being chosen
    this.clock = new TickClock({ deliver: (n) => this.ticks(n), get playing() { return true; } });
    this.padText = '';
    document.addEventListener('keydown', (e) => this.key(e, true), true);
    document.addEventListener('keyup', (e) => this.key(e, false), true);
    // Keys let go while the page had no focus never say so.
    window.addEventListener('blur', () => { this.held.clear(); this.changed(); });
    window.addEventListener('gamepadconnected', () => this.pollPads());
    window.addEventListener('gamepaddisconnected', () => this.pollPads());
    this.button.addEventListener('click', () => this.toggle());
    this.build();
  }

  toggle() {
    if (this.active) this.stop();
    else this.start();
  }

  start() {
    this.begin();
    this.core.liveBegin(this.letters());
    this.active = true;
    this.started = false;
    this.log = [];
    this.sampled = { lever: 5, buttons: 0 };
    this.last = null;
    this.still = 0;
    this.button.textContent = 'Stop recording';
    this.fieldset.disabled = true;
    this.notice('Recording from the first input on: Stop recording (or R) ends it, and so do 3 seconds without a change.');
    this.pollPads();
    this.changed(true);
    this.show();
    requestAnimationFrame(() => this.frame());
  }

  // Ends the recording at the last whole tick.
  stop() {
    if (!this.active) return;
    if (this.started) this.clock.pump(now());
    if (this.active) this.finish('stopped');
  }

  // Ends it without a command (the page plays something else).
  cancel() {
    if (!this.active) return;
    this.active = false;
    this.core.liveEnd(false);
    this.reset();
  }

  reset() {
    this.button.textContent = 'Record';
    this.fieldset.disabled = false;
  }

  finish(how) {
    this.active = false;
    const command = this.core.liveEnd(how === 'idle');
    const ticks = this.core.liveTicks;
    this.reset();
    const count = `${ticks} tick${ticks === 1 ? '' : 's'}`;
    if (!command) this.notice('Nothing was recorded.');
    else if (how === 'full') this.notice(`The recording stopped after ${count}: a longer command would not fit the 1023 bytes of a line that the command box plays.`);
    else if (how === 'idle') this.notice(`Recorded ${count}, until 3 seconds without a change: the command is in the box.`);
    else this.notice(`Recorded ${count}: the command is in the box.`);
    this.done(command, how);
  }

  frame() {
    if (!this.active) return;
    this.pollPads();
    if (this.started) this.clock.pump(now());
    this.show();
    if (this.active) requestAnimationFrame(() => this.frame());
  }

  // Notes the input as it is now; the first input other than neutral starts the ticks.
  changed(force = false) {
    const { lever, buttons } = inputOf(this.held, this.keys, this.padInput);
    const before = this.input;
    if (!force && lever === before.lever && buttons === before.buttons) return;
    this.input = { lever, buttons };
    if (!this.active) return;
    const at = now();
    if (!this.started) {
      if (lever === 5 && buttons === 0) return;
      this.started = true;
      this.tick = 0;
      this.clock.run(0, at);
    }
    // Presses are kept with their tick even when let go before it ends. The changes within one
    // tick are one entry (the input at its end, every button pressed during it), so that a
    // burst of events costs a tick no more than one change does.
    const tick = Math.floor((at - this.clock.start) / TICK_MS) + 1;
    const pressed = buttons & ~before.buttons;
    const last = this.log.at(-1);
    if (last && last.tick === tick) Object.assign(last, { lever, buttons, pressed: last.pressed | pressed });
    else this.log.push({ at, tick, lever, buttons, pressed });
  }

  // Tick k covers the 16 ms from the first input's time + 16 (k - 1): the input as it is at
  // its end, with every button pressed during it.
  ticks(n) {
    for (let i = 0; i < n && this.active; ++i) {
      const end = this.clock.start + ++this.tick * TICK_MS;
      let pressed = 0;
      while (this.log.length && this.log[0].at < end) {
        const change = this.log.shift();
        this.sampled = change;
        pressed |= change.pressed;
      }
      const lever = this.sampled.lever, buttons = this.sampled.buttons | pressed;
      if (!this.core.liveTick(lever, buttons)) {
        this.finish('full');
        return;
      }
      if (this.last && this.last.lever === lever && this.last.buttons === buttons) {
        if (++this.still >= IDLE_TICKS) this.finish('idle');
      } else {
        this.last = { lever, buttons };
        this.still = 0;
      }
    }
  }

  pollPads() {
    const { lever, buttons, seen } = readPads(this.pad);
    const text = seen.length ? `Pads: ${seen.join('; ')}.` : 'No pad seen yet (press one of its buttons).';
    if (text !== this.padText) this.padStatus.textContent = this.padText = text;
    if (lever !== this.padInput.lever || buttons !== this.padInput.buttons) {
      this.padInput = { lever, buttons };
      this.changed();
    }
  }

  key(e, down) {
    if (this.capturing !== null) {
      if (down) this.capture(e);
      return;
    }
    const action = this.keys[e.code];
    if (action === undefined || (down && (e.ctrlKey || e.altKey || e.metaKey))) {
      if (down && !e.repeat && !e.ctrlKey && !e.altKey && !e.metaKey && (e.key ?? '').toLowerCase() === 'r' && !editable(e.target)) {
        e.preventDefault();
        this.toggle();
      }
      return;
    }
    if (down) this.held.add(e.code);
    else this.held.delete(e.code);
    if (this.active) {
      // A mapped key drives the recorder alone: it types nothing, and presses no button.
      e.preventDefault();
      e.stopPropagation();
    }
    this.changed();
  }

  // The mapping panel: a row a key action with its keys and a Change button, a row a pad button
  // with the panel button it presses, and a reset.
  build() {
    const summary = el('summary', { textContent: 'Record inputs' });
    const about = el('p', {
      className: 'small',
      textContent: 'Record (or R, when the command box has no focus) samples these every 16 ms tick. Keyboard, leverless: left and right together are neutral, up and down together are up. Pad: the d-pad, or the left stick past half way, moves the lever.',
    });
    this.fieldset = el('fieldset');
    this.keyCells = new Map();
    const keyRows = ACTIONS.map((action) => {
      const cell = el('td');
      const change = el('button', { type: 'button', textContent: 'Change' });
      change.setAttribute('aria-label', `Change the key for ${actionName(action)}`);
      change.addEventListener('click', () => this.startCapture(action, change));
      change.addEventListener('blur', () => { if (this.capturing === action) this.endCapture(); });
      this.keyCells.set(action, { cell, change });
      return el('tr', {}, el('th', { scope: 'row', textContent: actionName(action) }), cell, el('td', {}, change));
    });
    const keyTable = el('table', {}, el('caption', { textContent: 'Keys' }),
      el('thead', {}, el('tr', {}, el('th', { textContent: 'Input' }), el('th', { textContent: 'Keys' }), el('td'))),
      el('tbody', {}, ...keyRows));
    this.padSelects = PAD_BUTTONS.map((name, i) => {
      const select = el('select', { id: `pad-button-${i}` },
        el('option', { value: '', textContent: 'None' }),
        ...Array.from({ length: PANEL_BUTTONS }, (_, b) => el('option', { value: String(b), textContent: `Button ${b}` })));
      select.addEventListener('change', () => {
        this.pad[i] = select.value === '' ? null : Number(select.value);
        store(PAD_STORE, this.pad);
      });
      return select;
    });
    const padRows = PAD_BUTTONS.map((name, i) => el('tr', {},
      el('th', { scope: 'row' }, el('label', { htmlFor: `pad-button-${i}`, textContent: `${name} (${i})` })),
      el('td', {}, this.padSelects[i])));
    const padTable = el('table', {}, el('caption', { textContent: 'Pad buttons' }),
      el('thead', {}, el('tr', {}, el('th', { textContent: 'Pad button' }), el('th', { textContent: 'Panel button' }))),
      el('tbody', {}, ...padRows));
    const defaults = el('button', { type: 'button', textContent: 'Reset to defaults' });
    defaults.addEventListener('click', () => {
      this.keys = { ...DEFAULT_KEYS };
      this.pad = [...DEFAULT_PAD];
      store(KEYS_STORE, this.keys);
      store(PAD_STORE, this.pad);
      this.showMapping();
    });
    this.padStatus = el('p', { className: 'small' });
    this.fieldset.append(keyTable, padTable, defaults);
    this.inputs.replaceChildren(summary, about, this.fieldset, this.padStatus);
    this.showMapping();
    this.pollPads();
  }

  showMapping() {
    for (const [action, { cell }] of this.keyCells) {
      const codes = Object.keys(this.keys).filter((code) => this.keys[code] === action);
      cell.textContent = codes.length ? codes.map(keyLabel).join(', ') : 'None';
    }
    this.pad.forEach((panel, i) => { this.padSelects[i].value = panel === null ? '' : String(panel); });
  }

  startCapture(action, change) {
    if (this.active) return;
    this.endCapture();
    this.capturing = action;
    change.textContent = 'Press a key';
    change.setAttribute('aria-label', `Press the new key for ${actionName(action)} (Escape keeps the old one)`);
  }

  endCapture() {
    if (this.capturing === null) return;
    const { change } = this.keyCells.get(this.capturing);
    change.textContent = 'Change';
    change.setAttribute('aria-label', `Change the key for ${actionName(this.capturing)}`);
    this.capturing = null;
  }

  // The key pressed while choosing: it alone does the action from now on (and nothing else).
  capture(e) {
    if (e.key === 'Tab') {
      this.endCapture();
      return;
    }
    e.preventDefault();
    e.stopPropagation();
    if (e.key !== 'Escape' && /^[A-Za-z0-9]{1,32}$/.test(e.code)) {
      const action = this.capturing;
      for (const code of Object.keys(this.keys)) if (this.keys[code] === action) delete this.keys[code];
      this.keys[e.code] = action;
      store(KEYS_STORE, this.keys);
    }
    this.endCapture();
    this.showMapping();
  }
}
