/*
 * Keeps one registered host; get() gives nullptr until set() runs.
 */
#include "base/input_server.h"

namespace {
InputServerHost *g_host = nullptr;
}

void InputServerHost::set(InputServerHost *host)
{
    g_host = host;
}

InputServerHost *InputServerHost::get()
{
    return g_host;
}
