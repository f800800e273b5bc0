#pragma once

#include <memory>

class DemoChat;
class DevServer;

// One function per area of the API; each adds its routes to the server.
void registerHealthRoutes(DevServer &server);
void registerAuthRoutes(DevServer &server);
void registerAccountRoutes(DevServer &server);
void registerUserRoutes(DevServer &server);
void registerAdminRoutes(DevServer &server);
void registerDeviceRoutes(DevServer &server);
void registerWaVerifyRoutes(DevServer &server);
void registerBroadcastRoutes(DevServer &server);
void registerJoinCodeRoutes(DevServer &server);
void registerScriptureRoutes(DevServer &server);
void registerArchiveRoutes(DevServer &server);
// The group list and the chat share the chat lines and read marks (unread counts).
void registerGroupRoutes(DevServer &server, std::shared_ptr<DemoChat> chat);
void registerSystemParameterRoutes(DevServer &server);
void registerProfileRoutes(DevServer &server);
void registerFeedbackRoutes(DevServer &server);
void registerGroupHistoryRoutes(DevServer &server, std::shared_ptr<DemoChat> chat);
void registerReadingRoutes(DevServer &server);
void registerTutorialRoutes(DevServer &server);
void registerGroupMemberRoutes(DevServer &server);
void registerInvitationRoutes(DevServer &server);
void registerRecapRoutes(DevServer &server);
// Reading menu 1 for administrators: readings, order, icons, prologues and
// introduction texts; the group readings are drawn from it.
void registerMenuAdminRoutes(DevServer &server);
// A member's statistics, worked out from the same openings and attendances
// as the reading routes; registered by registerReadingRoutes.
void registerMemberStatisticsRoutes(DevServer &server);
