#include "platform/sdl/audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdl/synth/Synth.h"

namespace eng::sdl {
namespace {

constexpr int kMixChannels = 32;
constexpr int kDeviceBufferFrames = 1024;  // about 23 ms: low latency without underruns

int MixVolume(float volume, bool muted) {
  if (muted) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

struct FreeChunk {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// A clip in memory; the chunk plays straight from the samples, so they live exactly as long.
struct Clip {
  synth::Pcm pcm;
  std::unique_ptr<Mix_Chunk, FreeChunk> chunk;
};

// Makes the music tracks one after another on a thread of its own, away from the frames.
class MusicMaker {
 public:
  using Track = std::pair<std::string_view, synth::Pcm>;

  explicit MusicMaker(const ClipSource& clips)
      : clips_(clips), thread_([this](const std::stop_token& stop) { Run(stop); }) {}

  // The tracks finished since the last call.
  std::vector<Track> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

 private:
  void Run(const std::stop_token& stop) {
    for (std::string_view name : clips_.MusicNames()) {
      if (stop.stop_requested()) return;
      std::optional<synth::Pcm> pcm = clips_.Make(name);
      if (!pcm) continue;
      std::lock_guard lock(mutex_);
      finished_.emplace_back(name, std::move(*pcm));
    }
  }

  const ClipSource& clips_;
  std::mutex mutex_;
  std::vector<Track> finished_;
  std::jthread thread_;  // declared last: it stops and joins before the rest goes
};

// What a source plays as its own clip.
struct SourceClip {
  Ref<AudioSource> source;
  std::string clip;
  int channel = -1;      // -1 once the clip ended elsewhere or while it waits
  bool waiting = false;  // its music track is still being made
  bool loop = false;
  int volume = 0;  // as last given to the mixer
};

}  // namespace

struct AudioPlayer::State {
  const ClipSource& clipSource;
  bool device = false;
  bool paused = false;
  std::map<std::string, Clip, std::less<>> clips;
  std::vector<std::pair<std::string, float>> lengths;
  std::vector<SourceClip> sourceClips;
  std::array<std::uint64_t, kMixChannels> oneShotOrder{};  // when each channel's one-shot started; 0: none
  std::uint64_t oneShotsStarted = 0;
  std::set<std::string, std::less<>> reportedUnknown;
  std::optional<MusicMaker> music;

  explicit State(const ClipSource& clips) : clipSource(clips) {
    for (auto names : {clipSource.EffectNames(), clipSource.MusicNames()})
      for (std::string_view name : names)
        if (std::optional<double> seconds = clipSource.ClipSeconds(name))
          lengths.emplace_back(std::string(name), static_cast<float>(*seconds));
    device = OpenDevice();
    if (!device) return;
    music.emplace(clipSource);  // first, so the tracks are being made while the effects are
    MakeEffects();
  }

  ~State() {
    music.reset();
    if (!device) return;
    Mix_HaltChannel(-1);
    clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "); the game plays silently");
      return false;
    }
    // No format changes allowed: SDL converts to the device, so the clips play as they were made.
    if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, synth::kChannels, kDeviceBufferFrames, nullptr, 0) != 0) {
      Log::Warning(std::string("sound: the audio device does not open (") + Mix_GetError() +
                   "); the game plays silently");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kMixChannels);
    return true;
  }

  // Side by side, so the first frame waits for the longest effect rather than for all of them.
  void MakeEffects() {
    const std::span<const std::string_view> names = clipSource.EffectNames();
    std::vector<std::optional<synth::Pcm>> made(names.size());
    {
      std::vector<std::jthread> makers;
      for (std::size_t i = 0; i < names.size(); ++i)
        makers.emplace_back([this, &made, &names, i] { made[i] = clipSource.Make(names[i]); });
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      if (made[i]) Adopt(names[i], std::move(*made[i]));
  }

  void Adopt(std::string_view name, synth::Pcm pcm) {
    Clip& clip = clips[std::string(name)];
    clip.pcm = std::move(pcm);
    auto* bytes = reinterpret_cast<Uint8*>(clip.pcm.samples.data());
    clip.chunk.reset(Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip.pcm.samples.size() * sizeof(std::int16_t))));
    if (clip.chunk) return;
    Log::Warning("sound: clip " + std::string(name) + " does not load (" + Mix_GetError() + ")");
    clips.erase(clips.find(name));
  }

  void AdoptFinishedMusic() {
    if (!music) return;
    for (auto& [name, pcm] : music->TakeFinished()) Adopt(name, std::move(pcm));
  }

  void RegisterLengths(AudioLog& log) const {
    if (lengths.empty() || log.clipLength(lengths.front().first)) return;
    for (const auto& [name, seconds] : lengths) log.SetClipLength(name, seconds);
  }

  Mix_Chunk* Ready(std::string_view clip) const {
    auto found = clips.find(clip);
    return found == clips.end() ? nullptr : found->second.chunk.get();
  }

  bool Known(std::string_view clip) {
    if (Ready(clip) || IsMusic(clip)) return true;
    if (reportedUnknown.emplace(clip).second)
      Log::Warning("sound: no clip named \"" + std::string(clip) + "\"; requests for it are ignored");
    return false;
  }

  bool IsMusic(std::string_view clip) const {
    const std::span<const std::string_view> music = clipSource.MusicNames();
    return std::find(music.begin(), music.end(), clip) != music.end();
  }

  SourceClip* Find(const Ref<AudioSource>& source) {
    auto found = std::find_if(sourceClips.begin(), sourceClips.end(),
                              [&](const SourceClip& entry) { return entry.source == source; });
    return found == sourceClips.end() ? nullptr : &*found;
  }

  void Carry(const AudioRequest& request) {
    switch (request.kind) {
      case AudioRequest::Kind::Play:
        PlaySourceClip(request);
        break;
      case AudioRequest::Kind::PlayOneShot:
        PlayOneShot(request);
        break;
      case AudioRequest::Kind::Stop:
        StopSource(request.source);
        break;
    }
  }

  // Replaces what the source played; a music track not made yet starts once it is.
  void PlaySourceClip(const AudioRequest& request) {
    if (request.clip.empty()) return StopSource(request.source);
    if (!request.source || !Known(request.clip)) return;
    SourceClip* entry = Find(request.source);
    if (!entry) entry = &sourceClips.emplace_back(SourceClip{.source = request.source});
    const int previous = std::exchange(entry->channel, -1);
    if (previous >= 0) Mix_HaltChannel(previous);
    entry->clip = request.clip;
    entry->loop = request.loop;
    entry->volume = MixVolume(request.volume, request.muted);
    entry->waiting = !Ready(entry->clip);
    if (!entry->waiting) entry->channel = Start(previous, Ready(entry->clip), entry->loop, entry->volume);
  }

  // Over whatever plays; a track not made yet is skipped, as a moment that has passed.
  void PlayOneShot(const AudioRequest& request) {
    if (!Known(request.clip)) return;
    Mix_Chunk* chunk = Ready(request.clip);
    if (!chunk) return;
    const int channel = Start(-1, chunk, false, MixVolume(request.volume, request.muted));
    if (channel >= 0) oneShotOrder[static_cast<std::size_t>(channel)] = ++oneShotsStarted;
  }

  void StopSource(const Ref<AudioSource>& source) {
    SourceClip* entry = Find(source);
    if (!entry) return;
    if (entry->channel >= 0) Mix_HaltChannel(entry->channel);
    sourceClips.erase(sourceClips.begin() + (entry - sourceClips.data()));
  }

  // Plays on the preferred channel when it is free, else on any free one; -1 when none could be had.
  int Start(int preferred, Mix_Chunk* chunk, bool loop, int volume) {
    const int channel = preferred >= 0 && !Mix_Playing(preferred) ? Claim(preferred) : ClaimChannel();
    if (channel < 0) return -1;
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    if (paused) Mix_Pause(channel);  // what starts during a pause waits with the rest
    return channel;
  }

  // A free channel, or the one of the oldest one-shot when every channel is busy.
  int ClaimChannel() {
    for (int channel = 0; channel < kMixChannels; ++channel)
      if (!Mix_Playing(channel)) return Claim(channel);
    int oldest = -1;
    for (int channel = 0; channel < kMixChannels; ++channel) {
      const std::uint64_t order = oneShotOrder[static_cast<std::size_t>(channel)];
      if (order > 0 && (oldest < 0 || order < oneShotOrder[static_cast<std::size_t>(oldest)])) oldest = channel;
    }
    if (oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    return Claim(oldest);
  }

  // The channel changes hands: whoever played on it before has finished.
  int Claim(int channel) {
    oneShotOrder[static_cast<std::size_t>(channel)] = 0;
    for (SourceClip& entry : sourceClips)
      if (entry.channel == channel) entry.channel = -1;
    return channel;
  }

  void StartWaitingMusic() {
    for (SourceClip& entry : sourceClips) {
      if (!entry.waiting || !Ready(entry.clip)) continue;
      entry.waiting = false;
      entry.channel = Start(-1, Ready(entry.clip), entry.loop, entry.volume);
    }
  }

  // Sources fade and mute without a request, so the mixer follows them; a source that is gone goes
  // quiet, as its clip would.
  void FollowSources() {
    std::erase_if(sourceClips, [&](SourceClip& entry) {
      const AudioSource* source = entry.source.get();
      if (!source) {
        if (entry.channel >= 0) Mix_HaltChannel(entry.channel);
        return true;
      }
      const int volume = MixVolume(source->volume, source->mute);
      if (volume != entry.volume && entry.channel >= 0) Mix_Volume(entry.channel, volume);
      entry.volume = volume;
      const bool sounding = entry.channel >= 0 && Mix_Playing(entry.channel);
      return !sounding && !entry.waiting;
    });
  }

  void Play(AudioLog& log) {
    RegisterLengths(log);
    if (device) {
      AdoptFinishedMusic();
      for (const AudioRequest& request : log.requests()) Carry(request);
      StartWaitingMusic();
      FollowSources();
    }
    log.Clear();
  }

  void SetPaused(bool pause) {
    paused = pause;
    if (!device) return;
    if (pause)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

  int ChannelOf(const AudioSource& source) const {
    for (const SourceClip& entry : sourceClips)
      if (entry.source == &source) return entry.channel;
    return -1;
  }
};

AudioPlayer::AudioPlayer(const ClipSource& clips) : state_(std::make_unique<State>(clips)) {}
AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::hasDevice() const { return state_->device; }
void AudioPlayer::Play(AudioLog& log) { state_->Play(log); }
void AudioPlayer::SetPaused(bool paused) { state_->SetPaused(paused); }
int AudioPlayer::channelOf(const AudioSource& source) const { return state_->ChannelOf(source); }

}  // namespace eng::sdl
