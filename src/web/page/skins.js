// The Skin choice: the default skin, the built-in ones (each by its name with the family it is
// for) and skin files opened or dropped on the page, read here by the core's skin reader. At
// most KEPT_SKINS dropped skins are kept in the menu, the least recently used let go first; a
// file dropped again is the one kept.
import { notice } from './page_record.js';
import { show } from './player.js';

// The skin reader refuses larger files; the page does so before reading them.
const MAX_SKIN_BYTES = 64 * 1024 * 1024;
// Dropped skins kept for the Skin list, the least recently used let go first.
const KEPT_SKINS = 4;

// The menu's built-in skins, after the default: each by its name, with the family it is for.
export function offerBuiltinSkins(page) {
  const { skin } = page.ui;
  const dropped = skin.querySelector('option[value^="file:"]');
  for (const { name, family } of page.core.builtinSkins) {
    const option = new Option(family ? `${name}.dll: ${family.split(':')[0]}` : `${name}.dll`, name);
    option.title = family;
    skin.insertBefore(option, dropped);
  }
}

// The skin menu's value for a skin in use.
const menuValue = (skin) => (skin.kind === 'file' ? skin.value : skin.kind === 'builtin' ? skin.name : 'default');

function chooseSkin(page, value) {
  const { core } = page;
  let next;
  if (value === 'default') {
    next = { kind: 'default', name: '', bytes: null };
  } else if (value.startsWith('file:')) {
    const dropped = page.droppedSkins.get(value);
    // The most recently used last.
    page.droppedSkins.delete(value);
    page.droppedSkins.set(value, dropped);
    next = { kind: 'file', value, ...dropped };
  } else {
    next = { kind: 'builtin', name: value, bytes: null };
  }
  if (next.kind === 'default') core.useDefaultSkin();
  else if (next.kind === 'builtin') core.useBuiltinSkin(next.name);
  else core.useSkin(next.bytes, next.name);
  page.skin = next;
  notice(page, '');
  show(page);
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
async function openSkinFile(page, file) {
  const { core, ui, droppedSkins } = page;
  if (!core || !file) return;
  let ok = false;
  if (file.size > MAX_SKIN_BYTES) {
    // Not read at all; the message pane says it failed as the program says it.
    core.useSkin(new Uint8Array(0), file.name);
    notice(page, `${file.name}: not a skin: larger than 64 MiB`);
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
      chooseSkin(page, kept);
      return;
    }
    ok = core.useSkin(bytes, file.name);
    if (ok) {
      const value = `file:${++page.droppedCount}`;
      droppedSkins.set(value, { name: file.name, bytes });
      ui.skin.append(new Option(file.name, value));
      for (const old of droppedSkins.keys()) {
        if (droppedSkins.size <= KEPT_SKINS) break;
        droppedSkins.delete(old);
        ui.skin.querySelector(`option[value="${old}"]`).remove();
      }
      ui.skin.value = value;
      page.skin = { kind: 'file', value, name: file.name, bytes };
      notice(page, '');
    } else {
      notice(page, `${file.name}: ${core.skinReason}`);
    }
  }
  if (!ok) ui.skin.value = menuValue(page.skin);
  show(page);
}

export function setUp(page) {
  const { ui } = page;
  ui.skin.addEventListener('change', () => chooseSkin(page, ui.skin.value));
  ui.skinFile.addEventListener('change', () => { openSkinFile(page, ui.skinFile.files[0]); ui.skinFile.value = ''; });
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    openSkinFile(page, e.dataTransfer.files[0]);
  });
}
