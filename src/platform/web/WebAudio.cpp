/*
 * Carries the game's logged audio requests to the page's audio player and keeps the sounds in step
 * with their sources. Effects are made and handed over at construction, while a music track is
 * made after a source asks for it, its request waiting meanwhile. Each Play call carries the new
 * requests, makes at most one waiting track, then updates the volume of the sources it follows. A
 * set of made clip names decides whether a request can sound now.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace {

// clang-format off
EM_JS(void, orb_audio_clip, (const char* name, const std::int16_t* samples, int count, int channels, int rate), {
  globalThis.orbWeb.audio.clip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), channels,
                               rate);
});
EM_JS(void, orb_audio_play, (double source, const char* name, float volume, int loop), {
  globalThis.orbWeb.audio.play(source, UTF8ToString(name), volume, loop != 0);
});
EM_JS(void, orb_audio_stop, (double source), { globalThis.orbWeb.audio.stop(source); });
EM_JS(void, orb_audio_volume, (double source, float volume), { globalThis.orbWeb.audio.volume(source, volume); });
EM_JS(void, orb_audio_pause, (int paused), { globalThis.orbWeb.audio.pause(paused != 0); });
EM_JS(int, orb_audio_ready, (), { return globalThis.orbWeb.audio.ready() ? 1 : 0; });
// clang-format on

float Volume(const eng::AudioRequest& request) { return request.muted ? 0.0f : std::clamp(request.volume, 0.f, 1.f); }

// The playing source's number for the page: its component's sequence, never 0 (a one-shot's).
double SourceNumber(const eng::Ref<eng::AudioSource>& source) {
  // Sequence 0 becomes 1, which leaves 0 free for one-shots.
  return source ? static_cast<double>(source->sequence()) + 1 : 0;
}

}  // namespace

namespace eng::web {

WebAudio::WebAudio(const ClipSource& clips) : clips_(clips) {
  for (std::string_view name : clips_.EffectNames()) Adopt(name);
}

void WebAudio::Adopt(std::string_view name) {
  std::optional<sdl::synth::Pcm> pcm = clips_.Make(name);
  if (!pcm) return;
  // The page receives a view of these samples in the program's memory, and they are freed when
  // Adopt returns, so the view is good only during the call.
  orb_audio_clip(std::string(name).c_str(), pcm->samples.data(), static_cast<int>(pcm->samples.size()),
                 sdl::synth::kChannels, sdl::synth::kSampleRate);
  made_.emplace(name);
}

// A track costs tens of milliseconds to make, and this build has no thread to make it on: only a track
// asked for is made, one a frame, once the page may play sound at all.
void WebAudio::MakeWaitingTrack() {
  if (waiting_.empty() || !orb_audio_ready()) return;
  Adopt(waiting_.begin()->second.clip);
  // Starts each source waiting for the clip just made. Carry finds the clip in made_ and so adds
  // nothing to waiting_ while this loop walks it.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (made_.count(it->second.clip)) {
      Carry(it->second);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

void WebAudio::Carry(const AudioRequest& request) {
  std::string clip = request.clip;
  switch (request.kind) {
    case AudioRequest::Kind::Play:
      if (clip.empty()) return orb_audio_stop(SourceNumber(request.source));
      if (!request.source) return;
      if (!made_.count(clip)) {
        waiting_[request.source->sequence()] = request;
        return;
      }
      orb_audio_play(SourceNumber(request.source), clip.c_str(), Volume(request), request.loop);
      following_[request.source->sequence()] = {request.source, Volume(request)};
      break;
    case AudioRequest::Kind::PlayOneShot:
      // A one-shot whose clip is not made is dropped, not queued, since it would sound too late.
      if (made_.count(clip)) orb_audio_play(0, clip.c_str(), Volume(request), false);
      break;
    case AudioRequest::Kind::Stop:
      // Without this, a track stopped while still waiting would start once it was made.
      if (request.source) waiting_.erase(request.source->sequence());
      if (request.source) following_.erase(request.source->sequence());
      orb_audio_stop(SourceNumber(request.source));
      break;
  }
}

void WebAudio::Play(AudioLog& log) {
  if (!lengthsGiven_) {
    for (auto names : {clips_.EffectNames(), clips_.MusicNames()})
      for (std::string_view name : names)
        if (std::optional<double> seconds = clips_.ClipSeconds(name))
          log.SetClipLength(std::string(name), static_cast<float>(*seconds));
    lengthsGiven_ = true;
  }
  for (const AudioRequest& request : log.requests()) Carry(request);
  log.Clear();
  MakeWaitingTrack();
  // Runs last so that a track started above gets its source's present volume in the same call:
  // requested at 1 and faded to 0.4 while waiting, it is set to 0.4 here.
  FollowSources();
}

// Sources fade and mute without a request, so their sound follows them; a source that is gone goes quiet.
void WebAudio::FollowSources() {
  for (auto it = following_.begin(); it != following_.end();) {
    const AudioSource* source = it->second.source.get();
    if (!source) {
      // The source can no longer give its sequence, so the page's number is rebuilt from the map
      // key: key 7 gives 8, as SourceNumber did.
      orb_audio_stop(static_cast<double>(it->first) + 1);
      it = following_.erase(it);
      continue;
    }
    float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.f, 1.f);
    if (volume != it->second.volume) orb_audio_volume(SourceNumber(it->second.source), volume);
    it->second.volume = volume;
    ++it;
  }
}

void WebAudio::SetPaused(bool paused) { orb_audio_pause(paused); }

}  // namespace eng::web
