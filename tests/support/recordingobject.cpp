/*
 * Defines the shared log pointer, null by default, and the update hook.
 */
#include "recordingobject.h"

std::vector<std::string>* CRecordingObject::s_pLog = nullptr;
std::function<void(CRecordingObject&)> CRecordingObject::s_onUpdate;
