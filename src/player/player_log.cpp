/*
 * Defines the player's logging category, lcPlayer, under the name "vorna.player".
 */
#include "player/player_log.h"

Q_LOGGING_CATEGORY(lcPlayer, "vorna.player")
