/*
 * Sums the playing voices into one mono signal, limits it and copies it to each output channel.
 * Play, Stop and the setters edit a shared voice list under the mutex, and Mix walks that list
 * under the same mutex, advancing each voice's position and dropping those that have ended.
 * Callers hold only ids, so one that outlives its voice simply finds nothing.
 */
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace hm {

namespace {

// Mixing in small blocks keeps the mono scratch on the stack: the audio thread never allocates.
constexpr int kBlockFrames = 256;
// Below this the mix passes untouched; above it the curve bends smoothly towards 1.
constexpr float kKneeLevel = 0.75f;

float SoftLimit(float x) {
    if (std::isnan(x)) return 0.0f;
    const float magnitude = std::fabs(x);
    if (magnitude <= kKneeLevel) return x;
    const float room = 1.0f - kKneeLevel;
    // The curve leaves the knee with slope 1, so there is no audible corner: 1.0 becomes 0.75 +
    // 0.25 * tanh(1), about 0.94.
    const float bent = kKneeLevel + room * std::tanh((magnitude - kKneeLevel) / room);
    return std::copysign(bent, x);
}

// Infinity is refused here rather than clamped, and NaN would slip through the later std::min. The
// setters pass 1.0 for the level they leave alone.
bool CheckLevels(const char* operation, float volume, float pitch) {
    if (std::isfinite(volume) && volume >= 0.0f && std::isfinite(pitch)) return true;
    Warn("mixer: %s: volume must be finite and >= 0, pitch finite", operation);
    return false;
}

} // namespace

int Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
    // FrameCount makes a deferred clip here, before the lock is taken, so a slow synthesis does
    // not hold up Mix.
    if (!clip || clip->FrameCount() == 0) {
        Warn("mixer: Play: clip is null or empty");
        return 0;
    }
    if (!CheckLevels("Play", volume, pitch)) return 0;
    Voice voice;
    voice.clip = std::move(clip);
    voice.volume = std::min(volume, kMaxVolume);
    voice.pitch = std::min(pitch, kMaxPitch);
    voice.loop = loop;
    std::lock_guard lock(mutex);
    voice.id = nextId;
    // Wraps to 1, not 0, because 0 is what a failed Play returns.
    nextId = nextId == INT_MAX ? 1 : nextId + 1;
    voices.push_back(std::move(voice));
    return voices.back().id;
}

void Mixer::Stop(int id) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex);
    return Find(id) != nullptr;
}

void Mixer::SetVolume(int id, float volume) {
    if (!CheckLevels("SetVolume", volume, 1.0f)) return;
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->volume = std::min(volume, kMaxVolume);
}

void Mixer::SetPitch(int id, float pitch) {
    if (!CheckLevels("SetPitch", 1.0f, pitch)) return;
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->pitch = std::min(pitch, kMaxPitch);
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex);
    voices.clear();
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}

void Mixer::Mix(float* out, int frames, int channels) {
    if (out == nullptr || frames < 0 || channels <= 0) {
        Warn("mixer: Mix: needs a buffer, frames >= 0 and channels > 0");
        return;
    }
    const float master = masterVolume.load();
    const float gain = std::isfinite(master) && master > 0.0f ? master : 0.0f;
    float mono[kBlockFrames];
    // Held for the whole buffer, so a change from another thread waits and takes effect between
    // two Mix calls.
    std::lock_guard lock(mutex);
    for (int done = 0; done < frames; done += kBlockFrames) {
        // The last block may be short: 600 frames mix as 256, 256 and 88.
        const int count = std::min(kBlockFrames, frames - done);
        std::fill(mono, mono + count, 0.0f);
        // Dropping a voice may free its clip here on the audio thread when the game has
        // already let go of it; clips are small, so that free is cheap.
        for (std::size_t i = 0; i < voices.size();) {
            if (Render(voices[i], mono, count)) {
                ++i;
            } else {
                // `i` stays put, since the next voice has moved into this place.
                voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        float* frame = out + static_cast<std::ptrdiff_t>(done) * channels;
        for (int f = 0; f < count; ++f) {
            const float sample = SoftLimit(mono[f] * gain);
            for (int c = 0; c < channels; ++c) *frame++ = sample;
        }
    }
}

bool Mixer::Render(Voice& voice, float* mono, int frames) {
    const std::vector<float>& data = voice.clip->Samples();
    const double length = static_cast<double>(data.size());
    // Tested before the position, so a paused voice adds nothing but stays in the list.
    if (voice.pitch <= 0.0f) return true;
    for (int f = 0; f < frames; ++f) {
        if (voice.position >= length) return false;
        const auto index = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = data[index];
        float b = 0.0f;
        // Reads between two samples: position 2.25 gives three quarters of sample 2 plus one
        // quarter of sample 3. The last sample blends towards silence, or towards the first one in
        // a loop, so the seam does not click.
        if (index + 1 < data.size()) {
            b = data[index + 1];
        } else if (voice.loop) {
            b = data[0];
        }
        mono[f] += voice.volume * (a + (b - a) * frac);
        voice.position += voice.pitch;
        // One step can pass a short clip's end several times, hence fmod: with 5 samples at pitch
        // 16, position 3 goes to 19 and wraps to 4.
        if (voice.loop && voice.position >= length) voice.position = std::fmod(voice.position, length);
    }
    return voice.position < length;
}

// Call with the mutex held, and drop the pointer before releasing it: adding or erasing a voice
// can move the others.
Mixer::Voice* Mixer::Find(int id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::Find(int id) const {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

} // namespace hm
