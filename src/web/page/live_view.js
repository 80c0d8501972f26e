// The live input view (#view=live, on the page or on panel.html): the panel alone showing the
// player's pad or keyboard as it is now, its history strip growing as they press, for a
// streaming program's browser source or a captured window. The inputs go through the
// recorder's mappings, kept by the page (record.js: the keys, leverless, left and right
// together neutral, up and down together up; the pads in the standard mapping), a tick at a
// time: each tick shows the input at its end with every button pressed during it. Nothing is
// recorded. &delay=MS shows each tick that much later, to meet a picture that reaches the
// stream late; &skin, &game, &scale, &bg, &counts, &outline and &rate are the overlay's
// (panel_view.js).
import { TickClock, now } from './core.js';
import { tickMsOf } from './link.js';
import { openView, viewCores, viewPainter } from './panel_view.js';
import { inputOf, loadKeys, loadPad, readPads } from './record.js';

// The changes of input noted and not yet shown: [{at, lever, buttons, pressed}], one entry a
// tick at most.
class InputLog {
  constructor(start, tickMs) {
    Object.assign(this, { start, tickMs, changes: [], input: { lever: 5, buttons: 0 }, sampled: { lever: 5, buttons: 0 } });
  }

  note(input, at) {
    const before = this.input;
    if (input.lever === before.lever && input.buttons === before.buttons) return;
    this.input = input;
    const tick = Math.floor((at - this.start) / this.tickMs) + 1;
    const pressed = input.buttons & ~before.buttons;
    const last = this.changes.at(-1);
    if (last && last.tick === tick) Object.assign(last, { ...input, pressed: last.pressed | pressed });
    else this.changes.push({ at, tick, ...input, pressed });
  }

  // Tick `k` (from 1): the input at its end, with every button pressed during it.
  sample(k) {
    const end = this.start + k * this.tickMs;
    let pressed = 0;
    while (this.changes.length && this.changes[0].at < end) {
      const change = this.changes.shift();
      this.sampled = change;
      pressed |= change.pressed;
    }
    return { lever: this.sampled.lever, buttons: this.sampled.buttons | pressed };
  }
}

export async function runLiveView(link) {
  const { canvas, message, refuse } = openView(link);
  if (link.error) {
    refuse(link.error);
    return;
  }
  const started = await viewCores(link);
  if (started.error) {
    refuse(started.error);
    return;
  }
  const { cores } = started;
  for (const core of cores) core.liveViewBegin();
  if (started.failed) message.textContent = `Some of the panel font's glyphs could not be loaded (${started.failed}).`;
  const keys = loadKeys();
  const pad = loadPad();
  const held = new Set();
  let padInput = { lever: 5, buttons: 0 };
  const tickMs = tickMsOf(link.rate);
  const start = now();
  const log = new InputLog(start, tickMs);
  const noteInput = () => log.note(inputOf(held, keys, padInput), now());
  const key = (e, down) => {
    if (keys[e.code] === undefined || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    if (down) held.add(e.code);
    else held.delete(e.code);
    noteInput();
  };
  document.addEventListener('keydown', (e) => key(e, true), true);
  document.addEventListener('keyup', (e) => key(e, false), true);
  // Keys let go while the view had no focus never say so.
  window.addEventListener('blur', () => { held.clear(); noteInput(); });

  let tick = 0;
  const clock = new TickClock({
    deliver(n) {
      for (let i = 0; i < n; ++i) {
        const { lever, buttons } = log.sample(++tick);
        for (const core of cores) core.liveShow(lever, buttons);
      }
    },
    get playing() { return true; },
  }, tickMs);
  // Tick k shows at the end of its time and the delay after it.
  clock.run(0, start + link.delay);
  const painter = viewPainter(link, started, canvas);
  const frame = () => {
    const pads = readPads(pad);
    if (pads.lever !== padInput.lever || pads.buttons !== padInput.buttons) {
      padInput = { lever: pads.lever, buttons: pads.buttons };
      noteInput();
    }
    clock.pump();
    painter.draw();
    requestAnimationFrame(frame);
  };
  painter.draw();
  requestAnimationFrame(frame);
  performance.mark('kazanami-interactive');
  performance.mark('kazanami-first-panel');
}
