#pragma once
// Reminders to come back: whenever the application loses focus the fixed series of the
// reminders asset is scheduled (33 reminders over 30 days, each counted from that moment);
// whenever the scene starts or the application regains focus every reminder still pending
// is cancelled. So at most one series is pending, counted from the player's last departure.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/content/LoadProblem.h"
#include "platform/engine/Component.h"
#include "platform/services/Notifications.h"

namespace dw {

/// The series as authored, its title and texts in `language` where the asset's translations
/// give them (in English otherwise): a broken file is a problem naming it, never a partial series.
std::variant<std::vector<services::Notification>, content::LoadProblem> readReminderSeries(const std::filesystem::path& file,
                                                                                           std::string_view language = "en");

class PushNotification : public engine::Component {
    DW_COMPONENT(PushNotification)
public:
    std::filesystem::path seriesFile;  ///< the reminders asset
    std::vector<services::Notification> series;
    std::string seriesProblem;  ///< why the asset could not be used; empty when it was

    /// Schedules the series, in order, in place of any still pending.
    void PushNotif();

    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;
    void reflect(engine::Reflection& r) override;

private:
    void CancelPending();
};

}  // namespace dw
