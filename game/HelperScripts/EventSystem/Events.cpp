/*
 * Gives the eSMState values their names in enum order: Moving 0, Diving 1.
 */
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

DL_ENUM(eSMState, "Moving", "Diving");

}  // namespace dl
