// Keys, the pointer and the touch keys. Keys go to the screen only while it
// has the focus (it shows its ring then), and of those only the ones the
// run uses where it waits are taken from the browser. The touch keys are
// those of the place the run waits at: at the prompt Enter, Backspace, Esc
// and a field to type a name on (the system's keyboard), in a plot q, the
// previous and the next file (and whatever is added beside them), at a
// report the key that goes on.
import { run, callWithStrings, wakeRun, onPlace } from "./page_run.js";

const modifiersOf = (event) => (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0);

let canvas = null;

// The focus on the screen, without scrolling to it.
export function focusScreen() {
  if (canvas) canvas.focus({ preventScroll: true });
}

// A key for the run: 1 when taken (it goes to the run), 2 for the full
// screen key, 0 for one that stays the browser's.
export function pressKey(key, code, modifiers = 0) {
  if (!run.ready) return 0;
  const taken = callWithStrings("pageKeyDown", [key, code], modifiers);
  if (taken === 1) wakeRun();
  return taken;
}

const keyCodes = { Enter: "Enter", Backspace: "Backspace", Escape: "Escape", q: "KeyQ", n: "KeyN", p: "KeyP" };
// A touch key: `button` presses `key` (a KeyboardEvent key, such as "q" or
// "Enter") at `place` ("prompt", "plot" or "report"), put in the group of
// that place (after `after`, an element of it, when given). For the page's
// own controls beside the run's keys (zoom) `press` is called instead.
export function addTouchKey(button, place, { key = null, press = null, after = null } = {}) {
  const group = document.querySelector('#keys .keys[data-place="' + place + '"]');
  if (button.parentNode === null) {
    if (after) after.after(button);
    else group.appendChild(button);
  }
  // At the prompt a touch key leaves the focus where it is (on the field,
  // with the system's keyboard up).
  if (place === "prompt") button.addEventListener("mousedown", (event) => event.preventDefault());
  button.addEventListener("click", (event) => {
    if (key !== null) pressKey(key, keyCodes[key] || "", 0);
    if (press) press(event);
    if (key === "Enter" || key === "Escape") typedField.clear();
    if (key === "Backspace") typedField.dropLast();
    // A key pressed with a pointer gives the keys back to the screen; one
    // pressed from the keyboard keeps the focus where the user is.
    if (event.detail > 0 && (place !== "prompt" || key === "Enter")) focusScreen();
  });
}

// The field to type a name on: what it holds is the line typed so far
// (typed or deleted at its end), sent to the prompt as keys.
const typedField = {
  element: null,
  sent: "",
  clear() {
    this.sent = "";
    if (this.element) this.element.value = "";
  },
  dropLast() {
    this.sent = [...this.sent].slice(0, -1).join("");
    if (this.element) this.element.value = this.sent;
  },
};
function startTypedField(field) {
  typedField.element = field;
  field.addEventListener("input", () => {
    const now = field.value, before = typedField.sent;
    if (!run.ready || run.place !== "prompt") {
      field.value = before;
      return;
    }
    let same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) same++;
    // A change inside the line types it again from the start (Esc clears it).
    if (same < before.length && same < now.length) {
      pressKey("Escape", "Escape");
      same = 0;
      for (const c of now) pressKey(c, "");
    } else {
      for (let i = same; i < before.length; i++) pressKey("Backspace", "Backspace");
      for (const c of now.slice(same)) pressKey(c, "");
    }
    typedField.sent = now;
  });
  field.addEventListener("keydown", (event) => {
    if (!run.ready || event.isComposing) return;
    if (event.key === "Enter" || event.key === "Escape") {
      event.preventDefault();
      pressKey(event.key, event.code, modifiersOf(event));
      typedField.clear();
    }
  });
}

export function startKeys(screen, box, full) {
  canvas = screen;
  window.addEventListener(
    "keydown",
    (event) => {
      if (!run.ready || event.isComposing || event.defaultPrevented || document.activeElement !== canvas) return;
      // The system's own key (Windows, Command) with anything is the browser's.
      if (event.metaKey) return;
      const taken = pressKey(event.key, event.code, modifiersOf(event));
      if (taken === 2) {
        if (event.key === "Enter") {
          event.preventDefault();
          full();
        }
        return; // F11: the browser's own full screen
      }
      if (taken === 1) {
        event.preventDefault();
        event.stopPropagation();
        return;
      }
      // In the plot the arrow keys walk the readout along it, a pixel a
      // press (eight with Shift): the page's own, the run never sees them.
      if (run.place === "plot" && (event.key === "ArrowLeft" || event.key === "ArrowRight") && !event.ctrlKey && !event.altKey) {
        event.preventDefault();
        const step = (event.shiftKey ? 8 : 1) * (event.key === "ArrowLeft" ? -1 : 1);
        pointed.x = Math.min(639, Math.max(0, pointed.x + step));
        run.program._pagePoint(pointed.x, pointed.y, 1);
      }
    },
    true
  );
  box.addEventListener("focusin", () => box.classList.add("focused"));
  box.addEventListener("focusout", () => box.classList.remove("focused"));

  // The readout: the point under the pointer, or under a finger on the plot
  // (touched or dragged along).
  const pointed = { x: 320, y: 100 }; // where the pointer or the arrow keys were last
  function pointAt(event) {
    if (!run.ready) return;
    const rect = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - rect.left) * 640) / rect.width);
    const y = Math.floor(((event.clientY - rect.top) * 200) / rect.height);
    const on = x >= 0 && x < 640 && y >= 0 && y < 200;
    if (on) Object.assign(pointed, { x, y });
    run.program._pagePoint(x, y, on ? 1 : 0);
  }
  box.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "mouse") {
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
    }
    focusScreen();
    pointAt(event);
  });
  canvas.addEventListener("pointermove", pointAt);
  // A finger lifted leaves its readout to be read; the mouse leaving ends it.
  canvas.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse" && run.ready) run.program._pagePoint(0, 0, 0);
  });
  canvas.addEventListener("contextmenu", (event) => {
    if (run.place === "plot") event.preventDefault();
  });

  for (const button of document.querySelectorAll("#keys button[data-key]")) {
    addTouchKey(button, button.closest(".keys").dataset.place, { key: button.dataset.key });
  }
  startTypedField(document.getElementById("typed"));
  const showPlace = (place) => {
    for (const name of ["prompt", "plot", "report"]) document.body.classList.toggle("at-" + name, name === place);
    // A new prompt starts with an empty line.
    if (place !== "prompt") typedField.clear();
  };
  onPlace(showPlace);
  showPlace(run.place);
}
