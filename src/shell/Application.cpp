/*
 * Keeps the quit handler, quit count and shell settings in state shared by the whole process; a
 * quit is counted and logged before the handler runs, so both happen with no handler installed.
 */
#include "shell/Application.h"

#include <utility>

#include "platform/engine/Log.h"

namespace Brivel {
namespace {
std::function<void()> g_quit;
int g_quitRequests = 0;
ShellSettings g_settings;
}  // namespace

void Application::SetQuitHandler(std::function<void()> handler) { g_quit = std::move(handler); }

void Application::Quit() {
  ++g_quitRequests;
  eng::Log::Info("Application quit");
  if (g_quit) g_quit();
}

int Application::quitRequests() { return g_quitRequests; }

const ShellSettings& Application::Settings() { return g_settings; }
void Application::SetSettings(ShellSettings settings) { g_settings = std::move(settings); }

}  // namespace Brivel
