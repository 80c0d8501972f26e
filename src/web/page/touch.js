// Touch controls for Record and Practice on a touch screen: an eight-way lever (a touch held on
// it is neutral near its centre and slides to the direction it points at, as a leverless player
// presses) and the game's buttons, labelled with its names (the panel's buttons 0..6 without a
// game). Every touch counts on its own, so the lever and any buttons work together; they feed
// the recorder as its third source beside the keyboard and the pads (InputRecorder.setTouch).
import { stickLever } from './record.js';

const PANEL_BUTTONS = 7;

function el(tag, props = {}, ...children) {
  const element = Object.assign(document.createElement(tag), props);
  element.append(...children);
  return element;
}

export const touchScreen = () => navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;

export class TouchControls {
  // container: the element they go in; recorder: the InputRecorder; buttons(): the buttons to
  // offer, [{panel, name}].
  constructor({ container, recorder, buttons }) {
    Object.assign(this, { container, recorder, buttons });
    this.leverTouch = null; // the identifier of the touch on the lever
    this.lever = 5;
    this.pressed = new Map(); // touch identifier -> panel button
    this.build();
    this.container.hidden = !touchScreen();
  }

  // The buttons anew (the game changed).
  build() {
    this.releaseAll();
    this.stick = el('div', { className: 'touch-lever' });
    this.stick.setAttribute('role', 'img');
    this.stick.setAttribute('aria-label', 'Touch lever: hold and slide towards a direction');
    this.cells = Array.from({ length: 9 }, () => el('span', { className: 'touch-cell' }));
    this.stick.append(...this.cells);
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
      this.stick.addEventListener(type, (e) => this.onLever(e), { passive: false });
    }
    const pad = el('div', { className: 'touch-buttons' });
    for (const { panel, name } of this.buttons()) {
      const button = el('button', { type: 'button', className: 'touch-button', textContent: name });
      button.dataset.panel = String(panel);
      button.setAttribute('aria-label', `Touch button ${name}`);
      for (const type of ['touchstart', 'touchend', 'touchcancel']) {
        button.addEventListener(type, (e) => this.onButton(e, panel, button), { passive: false });
      }
      pad.append(button);
    }
    this.container.replaceChildren(
      el('p', {
        className: 'hint',
        textContent:
          'Touch controls, for Record and Practice: hold the lever and slide it to a direction; press the buttons, several at once if you like.',
      }),
      el('div', { className: 'touch-row' }, this.stick, pad),
    );
    this.showLever();
  }

  releaseAll() {
    this.leverTouch = null;
    this.lever = 5;
    this.pressed.clear();
    this.update();
  }

  onLever(e) {
    e.preventDefault();
    for (const touch of e.changedTouches) {
      if (e.type === 'touchstart' && this.leverTouch === null) this.leverTouch = touch.identifier;
      if (touch.identifier !== this.leverTouch) continue;
      if (e.type === 'touchend' || e.type === 'touchcancel') {
        this.leverTouch = null;
        this.lever = 5;
      } else {
        const box = this.stick.getBoundingClientRect();
        const x = (touch.clientX - box.left - box.width / 2) / (box.width / 2);
        const y = (touch.clientY - box.top - box.height / 2) / (box.height / 2);
        this.lever = stickLever(x, y);
      }
    }
    this.update();
  }

  onButton(e, panel, button) {
    e.preventDefault();
    for (const touch of e.changedTouches) {
      if (e.type === 'touchstart') this.pressed.set(touch.identifier, panel);
      else this.pressed.delete(touch.identifier);
    }
    button.classList.toggle('held', [...this.pressed.values()].includes(panel));
    this.update();
  }

  update() {
    let buttons = 0;
    for (const panel of this.pressed.values()) buttons |= 1 << panel;
    this.showLever();
    this.recorder?.setTouch(this.lever, buttons);
  }

  showLever() {
    this.cells?.forEach((cell, i) => {
      // Cells in reading order: 7 8 9, 4 5 6, 1 2 3.
      const direction = [7, 8, 9, 4, 5, 6, 1, 2, 3][i];
      cell.classList.toggle('held', direction === this.lever);
    });
  }
}

// The buttons a game has on the panel, by its names; without a game the panel's buttons 0..6.
export function touchButtons(core, game) {
  if (game) {
    const names = core.withText(game, (p, n) => core.text(core.m._kz_game_button_names(p, n))).split('\n');
    const buttons = names
      .slice(0, 10)
      .map((name, panel) => ({ panel, name }))
      .filter((b) => b.name);
    if (buttons.length) return buttons;
  }
  return Array.from({ length: PANEL_BUTTONS }, (_, panel) => ({ panel, name: String(panel) }));
}
