/*
 * Defines the logging category lcScript that script code logs through.
 */
#include "script/script_log.h"

Q_LOGGING_CATEGORY(lcScript, "vorna.script")
