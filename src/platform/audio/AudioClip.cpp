/*
 * Cleans samples once at construction and converts the frame count to seconds.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hm {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name(std::move(name)), samples(std::move(samples)) {
    // `this->` matters: the parameter of the same name was moved from.
    for (float& s : this->samples) {
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    }
}

float AudioClip::LengthSeconds() const {
    return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
}

} // namespace hm
