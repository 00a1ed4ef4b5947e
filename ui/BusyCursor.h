#pragma once

// While work waits on the database, the mouse pointer shows that the program is busy.
void installBusyCursor();
