// The portable core as the page uses it: one Core is one program (panel, skin, player), a
// shell of a WebAssembly instance; the page keeps one for the panel it shows, and the
// downloads' capture (capture.js, a worker) one in an instance of its own, so that a download
// never disturbs the panel nor holds up the page; the overlay's second panel is a second shell
// of its instance. TickClock advances a playback by elapsed time, 16 ms a tick
// from performance.now(), whatever the frame rate. This module runs in the page and in the
// worker alike.
import createKazanami from './kazanami.js';
import { glyphAtlas } from './glyphs.js';

export const TICK_MS = 16;

// The time that the page's clocks read, in milliseconds: performance.now(), or the time that a
// browser test sets in `kazanamiTestTime`, so that ticks come exactly when the test says.
export function now() {
  const t = globalThis.kazanamiTestTime;
  return typeof t === 'number' ? t : performance.now();
}

// The page starts compiling in index.html; a worker, or a host that does not say
// application/wasm (streaming compilation refuses it), compiles here from the bytes.
let compiled = null;
function compileCore() {
  if (!compiled) {
    const early = globalThis.kazanamiWasm;
    compiled = early ? early.catch(() => compileFromBytes()) : compileFromBytes();
  }
  return compiled;
}
async function compileFromBytes() {
  const response = await fetch(new URL('kazanami.wasm', import.meta.url));
  if (!response.ok) throw new Error(`kazanami.wasm: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The glyph atlas's blocks (glyphs.js lists those there are), fetched once each: block ->
// promise of its bytes. A block that failed is fetched anew the next time.
const atlasBlocks = new Set(glyphAtlas.blocks);
const blockFetches = new Map();
function fetchBlock(block) {
  let fetching = blockFetches.get(block);
  if (!fetching) {
    const name = `glyphs/${block.toString(16).padStart(2, '0')}.bin`;
    fetching = fetch(new URL(name, import.meta.url))
      .then(async (response) => {
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        return new Uint8Array(await response.arrayBuffer());
      })
      .catch((error) => {
        blockFetches.delete(block);
        throw new Error(error.message.startsWith(name) ? error.message : `${name}: ${error.message}`);
      });
    blockFetches.set(block, fetching);
  }
  return fetching;
}

// The module's functions as those of one of its shells: while more than one core uses the
// module, each kz_ call selects the core's shell first (the module alone is left as it is).
function shellOf(m, shell) {
  m.kazanamiCores = (m.kazanamiCores ?? 0) + 1;
  const calls = new Map();
  return new Proxy(m, {
    get(target, name) {
      const value = target[name];
      if (typeof name !== 'string' || !name.startsWith('_kz_') || name === '_kz_select_shell') return value;
      let call = calls.get(name);
      if (!call) {
        call = (...args) => {
          if (target.kazanamiCores > 1) target._kz_select_shell(shell);
          return value(...args);
        };
        calls.set(name, call);
      }
      return call;
    },
  });
}

// A core; `fill` (0xRRGGBB) composes its panel over that colour instead of white. With
// `beside` (a core of this thread), the new core is another shell in that one's instance: a
// panel and a playback of its own without an instance of its own.
export async function loadCore({ fill, beside } = {}) {
  if (beside) return new Core(beside.module, fill, beside.module._kz_shells());
  const module = await compileCore();
  const m = await createKazanami({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
  return new Core(m, fill);
}

export class Core {
  // The core of shell `shell` of module `m` (0, the first, is made with the module).
  constructor(m, fill, shell = 0) {
    this.module = m;
    this.m = shellOf(m, shell);
    if (fill !== undefined) this.m._kz_panel_fill(fill);
    this.m._kz_start();
    this.m._kz_glyph_cell(glyphAtlas.ascent, glyphAtlas.height);
  }

  // Loads the glyphs that the panel may draw for `command` (its titles and captions); resolves
  // to null, or to why some could not be loaded (the strips then lack those glyphs).
  async loadGlyphs(command) {
    const m = this.m;
    const count = this.withText(command, (p, n) => m._kz_glyphs_missing(p, n));
    const missing = [];
    for (let i = 0; i < count; ++i) missing.push(m._kz_glyphs_missing_block(i));
    const wanted = missing.filter((block) => atlasBlocks.has(block));
    const results = await Promise.allSettled(wanted.map(fetchBlock));
    const failed = [];
    results.forEach((result, i) => {
      if (result.status === 'rejected') {
        failed.push(result.reason.message);
        return;
      }
      const bytes = result.value;
      // The memory may grow on the allocation: its view is taken after it.
      const pointer = m._kz_glyph_block_bytes(bytes.length);
      m.HEAPU8.set(bytes, pointer);
      if (m._kz_glyph_block(wanted[i]) !== 1) failed.push(`glyphs block ${wanted[i]} is damaged`);
    });
    return failed.length ? failed.join(', ') : null;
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

  text(pointer) {
    return this.m.UTF8ToString(pointer);
  }

  toggle(command) {
    this.withText(command, (p, n) => this.m._kz_toggle(p, n));
  }
  play(command) {
    this.withText(command, (p, n) => this.m._kz_play(p, n));
  }
  stop() {
    this.m._kz_stop();
  }
  get playing() {
    return this.m._kz_playing() === 1;
  }
  deliver(ticks) {
    return this.m._kz_deliver(ticks);
  }

  // The program's window texts; the message pane with CR LF line breaks.
  get message() {
    return this.text(this.m._kz_message());
  }
  get title() {
    return this.text(this.m._kz_title());
  }
  get playButton() {
    return this.text(this.m._kz_button());
  }
  // The warnings of the command last played: how many, the first `most` of them as [{column,
  // text, line, caret}], and a serial that changes with each new set.
  get warningsSerial() {
    return this.m._kz_warnings_serial();
  }
  get warningCount() {
    return this.m._kz_warnings();
  }
  warnings(most = Infinity) {
    const m = this.m;
    const out = [];
    for (let i = 0; i < Math.min(most, m._kz_warnings()); ++i) {
      out.push({
        column: m._kz_warning_column(i),
        text: this.text(m._kz_warning_text(i)),
        line: this.text(m._kz_warning_line(i)),
        caret: this.text(m._kz_warning_caret(i)),
      });
    }
    return out;
  }
  // The parse error of the command last played, {unit, column, text, line, caret} (unit -1
  // where the place is not known), or null; it changes with warningsSerial.
  get error() {
    const m = this.m;
    if (m._kz_error_failed() !== 1) return null;
    return {
      unit: m._kz_error_unit(),
      column: m._kz_error_column(),
      text: this.text(m._kz_error_text()),
      line: this.text(m._kz_error_line()),
      caret: this.text(m._kz_error_caret()),
    };
  }
  playedText(command) {
    return this.withText(command, (p, n) => this.text(this.m._kz_played_text(p, n)));
  }

  // Skins: true when the file is in use; the message pane says what happened and
  // skinReason why a file was refused.
  useSkin(bytes, name) {
    const m = this.m;
    const pointer = m._kz_skin_bytes(bytes.length);
    if (!pointer && bytes.length) return false;
    m.HEAPU8.set(bytes, pointer);
    return this.withText(name, (p, n) => m._kz_use_skin(p, n)) === 1;
  }
  // The skins built in, [{name, family}] in the order to offer them, and using one by name.
  get builtinSkins() {
    const m = this.m;
    const out = [];
    for (let i = 0; i < m._kz_builtin_skins(); ++i) {
      out.push({ name: this.text(m._kz_builtin_skin_name(i)), family: this.text(m._kz_builtin_skin_family(i)) });
    }
    return out;
  }
  useBuiltinSkin(name) {
    const i = this.builtinSkins.findIndex((s) => s.name === name);
    return i >= 0 && this.m._kz_use_builtin_skin(i) === 1;
  }
  useDefaultSkin() {
    this.m._kz_use_default_skin();
  }
  get skinReason() {
    return this.text(this.m._kz_reason());
  }

  get presents() {
    return this.m._kz_presents();
  }
  get width() {
    return this.m._kz_panel_width();
  }
  get height() {
    return this.m._kz_panel_height();
  }
  // The panel's pixels, RGBA; a view valid until the next call into the core.
  rgba() {
    const pointer = this.m._kz_panel_rgba();
    return new Uint8ClampedArray(this.m.HEAPU8.buffer, pointer, this.width * this.height * 4);
  }
  // An ImageData over the module's memory itself (no copy): put it on a canvas at once.
  imageData() {
    return new ImageData(this.rgba(), this.width, this.height);
  }

  // A recording from a fresh panel, its GIF timed at 62.5 or 60 ticks a second: false when the
  // command does not parse.
  record(command, ticksPerSecond = 62.5) {
    return this.withText(command, (p, n) => this.m._kz_capture(p, n, ticksPerSecond)) === 1;
  }
  get recordedStarts() {
    const starts = [];
    for (let i = 0; i < this.m._kz_capture_frames(); ++i) starts.push(this.m._kz_capture_start(i));
    return starts;
  }
  get recordedTotal() {
    return this.m._kz_capture_total();
  }
  // The capture's GIF plan (playback/gif_plan.h), made by gifSurvey(count) a few pictures at
  // a time (it says how many are left). Then gifPalette (0xRRGGBB numbers), gifTransparent
  // (an index, or -1), gifClears, gifFrames, gifFrame(i) ({picture, delay, x, y, w, h,
  // repeat}) and gifIndices(i, scale) (the frame's pixels as palette indices, `scale` times
  // larger, a view valid until the next call into the core), asked for in frame order.
  get gifPictures() {
    return this.m._kz_gif_pictures();
  }
  gifSurvey(count) {
    return this.m._kz_gif_survey(count);
  }
  get gifPalette() {
    const pointer = this.m._kz_gif_palette();
    return Array.from(new Uint32Array(this.m.HEAPU8.buffer, pointer, this.m._kz_gif_palette_size()));
  }
  get gifTransparent() {
    return this.m._kz_gif_transparent();
  }
  get gifClears() {
    return this.m._kz_gif_clears() === 1;
  }
  get gifFrames() {
    return this.m._kz_gif_frames();
  }
  gifFrame(i) {
    const pointer = this.m._kz_gif_frame(i);
    const v = new Int32Array(this.m.HEAPU8.buffer, pointer, 7);
    return { picture: v[0], delay: v[1], x: v[2], y: v[3], w: v[4], h: v[5], repeat: v[6] === 1 };
  }
  gifIndices(i, scale) {
    const f = this.gifFrame(i);
    const s = f.repeat && !this.gifClears ? 1 : scale;
    const pointer = this.m._kz_gif_indices(i, scale);
    return new Uint8Array(this.m.HEAPU8.buffer, pointer, f.w * f.h * s * s);
  }
  // The sheet of a command from a fresh panel, as kazanami-cli's sheet lays it out at
  // `scale`: {width, height} once scaled, {refusal} when it is too large, or null when the
  // command does not parse. Then drawSheet() gives its pixels unscaled, as an ImageData over
  // the module's memory (use it at once), and freeSheet() lets go of them.
  layOutSheet(command, scale) {
    const laid = this.withText(command, (p, n) => this.m._kz_sheet_layout(p, n, scale));
    if (laid === 0) return null;
    if (laid === 2) return { refusal: this.text(this.m._kz_sheet_refusal()) };
    return { width: this.m._kz_sheet_width(), height: this.m._kz_sheet_height(), scale };
  }
  drawSheet(laid) {
    const width = laid.width / laid.scale,
      height = laid.height / laid.scale;
    const pointer = this.m._kz_sheet_draw();
    return new ImageData(new Uint8ClampedArray(this.m.HEAPU8.buffer, pointer, width * height * 4), width, height);
  }
  freeSheet() {
    this.m._kz_sheet_free();
  }
  // The next sheet's bands: game `game`'s input windows over its line `notation` ('': none).
  sheetWindows(game, notation) {
    this.withText(game, (g, gn) => this.withText(notation, (p, n) => this.m._kz_sheet_windows(g, gn, p, n)));
  }
  // Live recording (web_shell.h): the letters of panel buttons 0..9 in order (a space for none),
  // then each tick's lever and buttons (false: the command is full, the tick not kept), then the
  // command, empty when nothing was recorded.
  liveBegin(letters) {
    this.withText(letters, (p, n) => this.m._kz_live_begin(p, n));
  }
  liveTick(lever, buttons) {
    return this.m._kz_live_tick(lever, buttons) === 1;
  }
  liveEnd(idle) {
    return this.text(this.m._kz_live_end(idle ? 1 : 0));
  }
  get liveTicks() {
    return this.m._kz_live_ticks();
  }
  // The live view: a fresh panel with the skin in use, then one tick of input at a time on
  // it, nothing recorded.
  liveViewBegin() {
    this.m._kz_live_view_begin();
  }
  liveShow(lever, buttons) {
    this.m._kz_live_show(lever, buttons);
  }
  // Each history row with the ticks it has lasted, from the next tick on.
  setCounts(on) {
    this.m._kz_counts(on ? 1 : 0);
  }
  // The picture `image` (an ImageData with alpha) with a one-pixel contrasting edge around
  // what it shows, in place, as kazanami-cli's --outline draws it.
  outline(image) {
    const { width, height, data } = image;
    const pointer = this.m._kz_outline_bytes(width, height);
    this.m.HEAPU8.set(data, pointer);
    this.m._kz_outline(width, height);
    data.set(this.m.HEAPU8.subarray(pointer, pointer + data.length));
  }
  replayBegin(command) {
    this.withText(command, (p, n) => this.m._kz_replay_begin(p, n));
  }
  replayTo(tick) {
    this.m._kz_replay_to(tick);
  }

  // The games of the Notation choice: [{name, about, skin}].
  get games() {
    const m = this.m;
    const out = [];
    for (let i = 0; i < m._kz_games(); ++i) {
      out.push({
        name: this.text(m._kz_game_name(i)),
        about: this.text(m._kz_game_about(i)),
        skin: this.text(m._kz_game_skin(i)),
        letters: this.text(m._kz_game_letters(i)),
      });
    }
    return out;
  }
  // The first line of `notation` translated as game `game` writes it: {known, failed, command,
  // notes: [{column, text, line, caret}] (the first of them), noteCount (all of them), error
  // (the same, or null)}.
  translate(game, notation) {
    const m = this.m;
    const result = this.withText(game, (g, gn) => this.withText(notation, (p, n) => m._kz_translate(g, gn, p, n)));
    const note = (i) => ({
      column: m._kz_translation_note_column(i),
      text: this.text(m._kz_translation_note_text(i)),
      line: this.text(m._kz_translation_note_line(i)),
      caret: this.text(m._kz_translation_note_caret(i)),
    });
    const notes = [];
    for (let i = 0; i < m._kz_translation_notes(); ++i) notes.push(note(i));
    return {
      known: result !== -1,
      failed: result !== 1,
      command: this.text(m._kz_translation()),
      notes,
      noteCount: m._kz_translation_notes_total(),
      error: result === 0 ? note(-1) : null,
    };
  }
}

// A playback's clock: tick k is due k x 16 ms after the start. pump() delivers every tick
// that is due at once, so a late frame, or a hidden tab coming back, catches up in one step.
export class TickClock {
  // `tickMs`: 16 (the program's ticks), or 1000 / 60 for the 60 Hz of a game's frames.
  constructor(core, tickMs = TICK_MS) {
    this.core = core;
    this.tickMs = tickMs;
    this.start = 0;
    this.done = 0;
    this.running = false;
  }

  // Starts counting at tick `fromTick` (0 for a new playback; a held one resumes).
  run(fromTick = 0, at = now()) {
    this.start = at - fromTick * this.tickMs;
    this.done = fromTick;
    this.running = true;
  }

  hold() {
    this.running = false;
  }

  // Returns the ticks due now; false once the playback has stopped.
  pump(at = now()) {
    if (!this.running) return false;
    const due = Math.floor((at - this.start) / this.tickMs);
    if (due > this.done) {
      this.core.deliver(due - this.done);
      this.done = due;
    }
    if (!this.core.playing) this.running = false;
    return this.running;
  }
}
