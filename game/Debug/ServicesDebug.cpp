/*
 * Each call draws one frame of two ImGui sections, one for rewarded ads and one for notifications
 * and push. The figures are read from the services on each call, and a pressed button acts on them
 * at once. The ads section works without a ServicesModule; the second section needs one and is
 * skipped when there is none.
 */
#include "game/Debug/ServicesDebug.h"

#include <imgui.h>
#include <signal.h>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/services/AdsService.h"
#include "engine/services/ServicesModule.h"

namespace dl {

void drawServicesDebugOptions(Engine& engine) {
  if (ImGui::TreeNode("Rewarded ads (sandbox)")) {
    SandboxRewardedAds& ads = sandboxRewardedAds(engine);
    const std::optional<ShowingAd> on = ads.showing();
    ImGui::Text("%s, %s, %d shown%s", ads.isInitialized() ? "initialised" : "not initialised", ads.isReady() ? "an ad ready" : "no ad",
                ads.shownCount(), on ? ", one on screen" : "");
    if (ImGui::SmallButton("Fail the next load")) ads.failNextLoad("Debug: the network timed out");
    ImGui::SameLine();
    if (ImGui::SmallButton("Fail the next show")) ads.failNextShow("Debug: the ad could not be displayed");
    ImGui::SameLine();
    if (on && ImGui::SmallButton("Close the ad")) ads.close();
    // ImGui stores no checkbox value, so a static carries the tick from frame to frame; the ads
    // hear of it only when it changes.
    static bool noFill = false;
    if (ImGui::Checkbox("No fill", &noFill)) ads.failAllLoads(noFill);
    // Written back only when the slider is moved, so drawing alone does not alter the stored
    // length.
    float length = static_cast<float>(ads.adLength);
    if (ImGui::SliderFloat("Ad length (s)", &length, 0.5f, 30)) ads.adLength = length;
    ImGui::TreePop();
  }
  auto* m = engine.module<ServicesModule>();
  if (!m) return;
  if (ImGui::TreeNode("Notifications and push (local)")) {
    LocalNotificationService& n = m->localNotifications();
    // Indexed by the permission's numeric value, so the texts must keep the enum's order: value 1
    // reads "granted".
    const char* permission[] = {"not asked", "granted", "denied"};
    ImGui::Text("Permission: %s", permission[static_cast<int>(n.permission())]);
    ImGui::Checkbox("The player allows notifications", &n.playerAllows);
    ImGui::SameLine();
    if (ImGui::SmallButton("Forget the answer")) n.resetPermission();
    if (ImGui::SmallButton("Fail the next schedule")) n.failNextSchedule("Debug: the notification centre refused it");
    // Read once so that the rows below count from the same moment: a fireAtUnix 60 above now shows
    // 60 s, one already past shows a negative number.
    const int64_t now = unixSeconds(engine.system<WallClock>().get().nowUtc());
    for (const LocalNotification& p : n.pending())
      ImGui::BulletText("%d: %s (in %lld s)", p.key, p.title.c_str(), static_cast<long long>(p.fireAtUnix - now));
    LocalPushService& push = m->push();
    std::string topics;
    for (const std::string& t : push.topics()) topics += (topics.empty() ? "" : ", ") + t;
    ImGui::Text("Push topics: %s; %d received", topics.empty() ? "none" : topics.c_str(), push.received());
    if (ImGui::SmallButton("Send a Sale message"))
      push.sendToTopic("Sale", "Dashline promotions", "Weekend sale", "Every Bits pack at half price until Sunday");
    ImGui::Text("Vibrations: %d; links opened: %zu", m->platform().vibrations(), m->platform().openedUrls().size());
    // Tries the crash reporter: the report is written now and logged at the next start.
    if (ImGui::SmallButton("Crash now")) ::raise(SIGSEGV);
    ImGui::TreePop();
  }
}

}  // namespace dl
