// The desktop sound backend over SDL2_mixer: one streamed music channel and
// effects mixed on 16 channels. Sounds are found through the resource lookup;
// the file format is told by the file's content, not by its name.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"

namespace eng {

// Null, with one log line, when there is no audio device: the facade stays silent.
std::unique_ptr<AudioBackend> createSdlAudio();

}  // namespace eng
