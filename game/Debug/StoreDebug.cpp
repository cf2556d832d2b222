/*
 * Draws one frame of the sandbox store section: its state, the open payment sheet, switches for
 * the next answers and the unfinished transactions. Outcomes and sheet answers go straight to the
 * PurchaseService. Connect and Restore go through the IAPController when there is one; without it,
 * Connect falls back to the service and Restore does nothing.
 */
#include "game/Debug/StoreDebug.h"

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/services/ServicesModule.h"
#include "game/Objects/Store/IAPController.h"

namespace dl {

void drawStoreDebugOptions(Engine& engine) {
  auto* m = engine.module<ServicesModule>();
  // The early return skips TreePop, which may only be called after TreeNode has returned true.
  if (!m || !ImGui::TreeNode("Store (sandbox)")) return;
  PurchaseService& s = m->purchases();
  ImGui::Text("%s, %zu products, %zu unfinished, %d sold", s.isConnected() ? "connected" : s.isConnecting() ? "connecting" : "not connected",
              s.productCount(), s.unfinished().size(), s.purchasesCompleted());
  if (const PurchaseService::Sheet* sheet = s.sheet()) {
    ImGui::Text("Sheet open: %s %s", sheet->title.c_str(), sheet->price.c_str());
    if (ImGui::SmallButton("Confirm")) s.confirmSheet();
    ImGui::SameLine();
    if (ImGui::SmallButton("Cancel")) s.cancelSheet();
  }
  const char* outcomes[] = {"purchased", "failed", "cancelled", "pending, then purchased", "pending, then failed"};
  // The combo index is the enum's number, so the texts must follow PurchaseOutcome's order:
  // picking "cancelled" stores value 2.
  int o = static_cast<int>(s.defaultOutcome);
  if (ImGui::Combo("Confirmed payments end", &o, outcomes, 5)) s.defaultOutcome = static_cast<PurchaseOutcome>(o);
  bool autoAnswer = s.autoAnswer.has_value();
  if (ImGui::Checkbox("The sheet confirms itself", &autoAnswer)) {
    // Unticking empties the optional; a stored false would still count as a value and tick the box
    // again.
    if (autoAnswer) s.autoAnswer = true;
    else s.autoAnswer.reset();
  }
  if (ImGui::SmallButton("Fail the next connection")) s.failNextConnects = 1;
  ImGui::SameLine();
  if (ImGui::SmallButton("Connect")) {
    if (IAPController* c = IAPController::instance()) c->Connect();
    else s.connect();
  }
  ImGui::SameLine();
  if (ImGui::SmallButton("Restore")) {
    if (IAPController* c = IAPController::instance()) c->RestorePurchases();
  }
  for (const Transaction& t : s.unfinished())
    ImGui::BulletText("%s %s (%s)", t.productId.c_str(), transactionStateName(t.state), t.transactionId.c_str());
  ImGui::TreePop();
}

}  // namespace dl
