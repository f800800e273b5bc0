#pragma once

#include <QCoroTask>
#include <QString>

/// The id of this installation for verifications by WhatsApp message: it
/// binds the steps of one verification to the device that started it.
/// A random UUID version 4 kept in secure storage under
/// "device_install_id", made on first need and never deleted by the app
/// (signing out leaves it). Not the heartbeat's install id. Static only;
/// the id is read from storage at most once per process.
class DeviceIdService
{
public:
    static constexpr auto storageKey = "device_install_id";

    DeviceIdService() = delete;

    /// The id; never fails. A failing read counts as no id; a failing write
    /// keeps the new id for this run only.
    static QCoro::Task<QString> get();

    /// Forgets the id held in memory (tests).
    static void resetForTesting();
};
