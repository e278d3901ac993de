#include "program.h"

Program::Program()
{
    board.useWindows(status, about);
}
