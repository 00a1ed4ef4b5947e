#pragma once

#include <QPalette>

// The program's colours: `palette` (the style's own) with the greys of read-only and disabled
// text, the placeholder text and the selection darkened, so that every text keeps at least the
// contrast WCAG asks of normal text (4.5:1) in every state.
QPalette readablePalette(QPalette palette);
