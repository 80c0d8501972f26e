// The portable core as the page uses it: one Core is one program (panel, skin, player) in its
// own WebAssembly instance; the page keeps one for the panel it shows and makes a second for
// recordings, so that a download never disturbs the panel. TickClock advances a playback by
// elapsed time, 16 ms a tick from performance.now(), whatever the frame rate.
import createKazanami from './kazanami.js';
import { panelFont } from './font.js';

export const TICK_MS = 16;
export const PANEL_FONT_FAMILY = 'KazanamiPanel';

let compiled = null;
function compileCore() {
  if (!compiled) {
    const url = new URL('kazanami.wasm', import.meta.url);
    compiled = fetch(url).then(async (response) => {
      if (!response.ok) throw new Error(`kazanami.wasm: ${response.status}`);
      // A host that does not say application/wasm still gets the page working.
      const bytes = await response.arrayBuffer();
      return WebAssembly.compile(bytes);
    });
  }
  return compiled;
}

let fontLoaded = null;
// Resolves once the panel font can draw (or has failed to load: the strips then use the
// browser's fallback face).
export function loadPanelFont() {
  if (!fontLoaded) {
    const face = new FontFace(PANEL_FONT_FAMILY, `url(${new URL(panelFont.file, import.meta.url)})`);
    document.fonts.add(face);
    fontLoaded = face.load().then(() => true, () => false);
  }
  return fontLoaded;
}

// The text seam's canvas face: the glyphs of one line as a one-bit mask (see
// panel_text_canvas.cpp), centred as the program centres it.
const scratch = document.createElement('canvas');
const scratchContext = scratch.getContext('2d', { willReadFrequently: true });
function panelTextMask(text, width, height, mask) {
  if (scratch.width !== width) scratch.width = width;
  if (scratch.height !== height) scratch.height = height;
  const ctx = scratchContext;
  ctx.clearRect(0, 0, width, height);
  ctx.font = `${panelFont.size}px ${PANEL_FONT_FAMILY}`;
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = 'left';
  ctx.fillStyle = '#000';
  const textWidth = Math.round(ctx.measureText(text).width);
  const x = Math.trunc((width - textWidth) / 2);
  const baseline = Math.trunc((height - panelFont.height) / 2) + panelFont.ascent;
  ctx.fillText(text, x, baseline);
  const pixels = ctx.getImageData(0, 0, width, height).data;
  for (let i = 0; i < mask.length; ++i) mask[i] = pixels[4 * i + 3] >= 128 ? 1 : 0;
}

export async function loadCore() {
  const module = await compileCore();
  const m = await createKazanami({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
    panelTextMask,
  });
  return new Core(m);
}

export class Core {
  constructor(m) {
    this.m = m;
    m._kz_start();
  }

  // Calls fn(pointer, length) with `text` as UTF-16 in the module's memory.
  withText(text, fn) {
    const m = this.m;
    const pointer = m._malloc(2 * text.length + 2);
    const units = new Uint16Array(m.HEAPU8.buffer, pointer, text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    try {
      return fn(pointer, text.length);
    } finally {
      m._free(pointer);
    }
  }

  text(pointer) { return this.m.UTF8ToString(pointer); }

  toggle(command) { this.withText(command, (p, n) => this.m._kz_toggle(p, n)); }
  play(command) { this.withText(command, (p, n) => this.m._kz_play(p, n)); }
  stop() { this.m._kz_stop(); }
  get playing() { return this.m._kz_playing() === 1; }
  deliver(ticks) { return this.m._kz_deliver(ticks); }

  // The program's window texts; the message pane with CR LF line breaks.
  get message() { return this.text(this.m._kz_message()); }
  get title() { return this.text(this.m._kz_title()); }
  get playButton() { return this.text(this.m._kz_button()); }
  // The warnings of the command last played, [{column, text, line, caret}], and a serial that
  // changes with each new set.
  get warningsSerial() { return this.m._kz_warnings_serial(); }
  get warnings() {
    const m = this.m;
    const out = [];
    for (let i = 0; i < m._kz_warnings(); ++i) {
      out.push({
        column: m._kz_warning_column(i), text: this.text(m._kz_warning_text(i)),
        line: this.text(m._kz_warning_line(i)), caret: this.text(m._kz_warning_caret(i)),
      });
    }
    return out;
  }
  playedText(command) { return this.withText(command, (p, n) => this.text(this.m._kz_played_text(p, n))); }

  // Skins: true when the file is in use; the message pane says what happened and
  // skinReason why a file was refused.
  useSkin(bytes, name) {
    const m = this.m;
    const pointer = m._malloc(Math.max(1, bytes.length));
    if (!pointer) return false;
    m.HEAPU8.set(bytes, pointer);
    try {
      return this.withText(name, (p, n) => m._kz_use_skin(pointer, bytes.length, p, n)) === 1;
    } finally {
      m._free(pointer);
    }
  }
  useSampleSkin() { return this.m._kz_use_sample_skin() === 1; }
  useDefaultSkin() { this.m._kz_use_default_skin(); }
  get skinReason() { return this.text(this.m._kz_reason()); }

  get presents() { return this.m._kz_presents(); }
  get width() { return this.m._kz_panel_width(); }
  get height() { return this.m._kz_panel_height(); }
  // The panel's pixels, RGBA; a view valid until the next call into the core.
  rgba() {
    const pointer = this.m._kz_panel_rgba();
    return new Uint8ClampedArray(this.m.HEAPU8.buffer, pointer, this.width * this.height * 4);
  }
  // An ImageData over the module's memory itself (no copy): put it on a canvas at once.
  imageData() { return new ImageData(this.rgba(), this.width, this.height); }

  // A recording from a fresh panel, its GIF timed at 62.5 or 60 ticks a second: false when the
  // command does not parse.
  record(command, ticksPerSecond = 62.5) {
    return this.withText(command, (p, n) => this.m._kz_record(p, n, ticksPerSecond)) === 1;
  }
  get recordedStarts() {
    const starts = [];
    for (let i = 0; i < this.m._kz_record_frames(); ++i) starts.push(this.m._kz_record_start(i));
    return starts;
  }
  get recordedTotal() { return this.m._kz_record_total(); }
  // The GIF's frames: {frame, delay (hundredths), repeat}.
  get gifPlan() {
    const entries = this.m._kz_gif_plan_entries();
    const plan = new Uint32Array(this.m.HEAPU8.buffer, this.m._kz_gif_plan(), entries * 3);
    const out = [];
    for (let i = 0; i < entries; ++i) out.push({ frame: plan[3 * i], delay: plan[3 * i + 1], repeat: plan[3 * i + 2] === 1 });
    return out;
  }
  // The sheet of a command from a fresh panel, as kazanami-cli's sheet draws it at `scale`:
  // {width, height, rgba (a copy)}, or null when the command does not parse.
  sheet(command, scale) {
    if (this.withText(command, (p, n) => this.m._kz_sheet(p, n, scale)) !== 1) return null;
    const width = this.m._kz_sheet_width(), height = this.m._kz_sheet_height();
    const rgba = new Uint8ClampedArray(this.m.HEAPU8.buffer, this.m._kz_sheet_rgba(), width * height * 4).slice();
    return { width, height, rgba };
  }
  replayBegin(command) { this.withText(command, (p, n) => this.m._kz_replay_begin(p, n)); }
  replayTo(tick) { this.m._kz_replay_to(tick); }
}

// A playback's clock: tick k is due k x 16 ms after the start. pump() delivers every tick
// that is due at once, so a late frame, or a hidden tab coming back, catches up in one step.
export class TickClock {
  constructor(core) {
    this.core = core;
    this.start = 0;
    this.done = 0;
    this.running = false;
  }

  // Starts counting at tick `fromTick` (0 for a new playback; a held one resumes).
  run(fromTick = 0, now = performance.now()) {
    this.start = now - fromTick * TICK_MS;
    this.done = fromTick;
    this.running = true;
  }

  hold() { this.running = false; }

  // Returns the ticks due now; false once the playback has stopped.
  pump(now = performance.now()) {
    if (!this.running) return false;
    const due = Math.floor((now - this.start) / TICK_MS);
    if (due > this.done) {
      this.core.deliver(due - this.done);
      this.done = due;
    }
    if (!this.core.playing) this.running = false;
    return this.running;
  }
}
