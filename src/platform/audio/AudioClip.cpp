/*
 * Holds a clip's samples in a form that can be summed directly, and fills a deferred clip in place
 * when something first reads it.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hm {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name(std::move(name)), samples(std::move(samples)) {
    // `this->` is needed: the parameter of the same name has already been moved from.
    for (float& s : this->samples) {
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    }
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(Maker make) {
    auto clip = std::make_shared<AudioClip>();
    clip->maker = std::move(make);
    return clip;
}

void AudioClip::MakeNow() const {
    // Cleared first: a maker that reads this clip finds it empty rather than recursing.
    const Maker make = std::exchange(maker, nullptr);
    const std::shared_ptr<const AudioClip> made = make ? make() : nullptr;
    // The maker is already gone, so after a null result the clip stays empty for good.
    if (!made) return;
    name = made->Name();
    samples = made->Samples();
}

float AudioClip::LengthSeconds() const {
    return static_cast<float>(Samples().size()) / static_cast<float>(kSampleRate);
}

} // namespace hm
