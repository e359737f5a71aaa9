/*
 * Registers the rig in CMT on waking; movement and the empty PlaceAtStart are inherited from
 * CameraMoveBase.
 */
#include "control/CameraMoveTraining.h"

void CameraMoveTraining::Awake() { CMT = this; }
