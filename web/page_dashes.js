// "Continuous dashes": the phase's dash pattern carried on along the whole
// curve, as `bodeplot --dashes=continuous` draws it, so that a file of
// dense points shows a dashed phase. Off, the plot's own rule holds: the
// pattern starts afresh on every segment. The plot that shows is shown
// again at every change.
import { run, wakeRun } from "./page_run.js";
import { focusScreen } from "./page_keys.js";

export function startDashes(box) {
  box.addEventListener("change", () => {
    if (!run.ready) return;
    run.program._pageSetDashes(box.checked ? 1 : 0);
    run.program._pageShowAgain();
    wakeRun();
    focusScreen();
  });
}
