#pragma once

class QWidget;

// Places a window that is not shown yet in the middle of its screen's
// available area.
void centreOnScreen(QWidget &window);
