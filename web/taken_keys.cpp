/*
 * Asks just one of two key tests, picked by plotShown alone.
 */
#include "web/taken_keys.h"

#include "plotter/run.h"
#include "screen/line_editor.h"

namespace bodeplot {

bool runTakesKey(const Key& key, bool plotShown) { return plotShown ? plotTakesKey(key) : lineEditorTakesKey(key); }

}  // namespace bodeplot
