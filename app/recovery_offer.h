#pragma once
#include <QString>
#include <functional>

#include "app/recovery_file.h"
#include "app/recovery_store.h"

namespace corvelle {

class MessageBoxes;

// Puts a recovered text into the editor as the unsaved text of its document; false when it
// was not taken after all (a protected copy whose edit password was not given).
using RestoreRecovered = std::function<bool(const RecoveryRecord&)>;

// The start-up offer of what programs that did not end properly left behind. The newest copy
// is offered (with forPath set, the newest copy of that document): Yes restores it, No asks
// whether to discard it for good. Every other copy stays for a later start. True when a text
// was restored.
bool OfferRecovery(const RecoveryStore& store, MessageBoxes& boxes, const QString& forPath,
                   const RestoreRecovered& restore);

}  // namespace corvelle
