/*
 * Builds the QML files compiled into the app's resources in real windows and also reads them as
 * text. moduleFiles() supplies the data rows; show() creates a file's root object, hands it the
 * values from requiredProperties(), places it in a window and waits for a frame. On top of that,
 * the tests check for warnings, the geometry of top bars and the reopening of bottom sheets, while
 * the markup tests work on source text through QmlMarkupCheck. Each row gets a new Engine and
 * AppScope from init(), and the objects behind a page's properties belong to an owner that must
 * outlive the page.
 */
#include "QmlMarkupCheck.h"

#include "core/config/AppEnv.h"
#include "core/theme/AppTheme.h"
#include "core/layout/MasterDetailScope.h"
#include "core/utils/AppLibrary.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/WaVerifyInfo.h"
#include "features/daily_reading/presentation/DashboardScreenState.h"
#include "features/feedback/presentation/FeedbackListScreenState.h"
#include "features/group/presentation/GroupDetailScreenState.h"
#include "features/group/presentation/GroupListScreenState.h"
#include "features/menu_bacaan/presentation/MenuBacaanPageState.h"
#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"

#include <Engine.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

/// Every QML file of the app module loads and shows without a single
/// warning, and none of them can draw text as markup.
namespace {

/// The resource paths (":/Orvelia/…") of every QML file of the app module.
QStringList moduleFiles()
{
    // Walks Qt's resource system rather than the disk, so the list holds what was built into the
    // program, subfolders included. A new QML file in the module gets its test rows without being
    // named here.
    QDirIterator it(QStringLiteral(":/Orvelia"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorted by path, so the order of the rows doesn't depend on how the resource tree happens to
    // be walked.
    files.sort();
    return files;
}

/// The pages that cannot be built without their required properties, with
/// values such as their callers give.
QVariantMap requiredProperties(const QString &url, QObject *owner)
{
    // The group list's pieces share one state and one master-detail scope.
    auto *groupList = new GroupListScreenState(owner);
    // Parented to the owner like the other states made here, because the pages hold plain pointers
    // to them. The caller keeps the owner alive until the page is gone.
    auto *scope = new MasterDetailScope(owner);
    // These prefixes must give the same spelling as the URLs in the data rows, "qrc:/Orvelia/…",
    // since the table is searched by the full string. A key written in the ":/Orvelia/…" form
    // would not be found.
    const QString group = QStringLiteral("qrc:/Orvelia/features/group/presentation/");
    const QString dashboard = QStringLiteral("qrc:/Orvelia/features/daily_reading/presentation/");
    // The states are made on each call, whichever file is asked for, because the whole table is
    // filled before the lookup. A warning from one of their constructors therefore fails every row
    // that calls show(), not just the rows of the pages that use that state.
    auto *dashboardState = new DashboardScreenState(owner);
    // One line of the chat list with every role its delegate reads.
    const QVariantMap chatLine {
        { QStringLiteral("index"), 0 }, { QStringLiteral("kind"), QStringLiteral("chat") },
        { QStringLiteral("userName"), QStringLiteral("<i>Ani</i>") },
        { QStringLiteral("avatarSource"), QString() },
        { QStringLiteral("content"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
        { QStringLiteral("timeText"), QStringLiteral("08:30") },
        { QStringLiteral("dateHeader"), QStringLiteral("Senin, 5 Januari 2026") },
        { QStringLiteral("showDivider"), true }, { QStringLiteral("dividerCount"), 3 },
        { QStringLiteral("replyTo"),
          QVariantMap { { QStringLiteral("id"), 3 }, { QStringLiteral("user_name"), QStringLiteral("<b>Budi</b>") },
                        { QStringLiteral("content"), QStringLiteral("<u>Halo</u>") } } },
        { QStringLiteral("mentionNames"), QStringList {} },
        { QStringLiteral("reactions"),
          QVariantList { QVariantMap { { QStringLiteral("emoji"), QStringLiteral("👍") } },
                         QVariantMap { { QStringLiteral("emoji"), QStringLiteral("👍") } } } },
        { QStringLiteral("mine"), false },
        { QStringLiteral("pulsing"), true },
        { QStringLiteral("chat"), QVariant::fromValue((new GroupDetailScreenState(owner))->chat()) } };
    // Rows of the member statistics screen as its state gives them.
    const QString stats = group + QStringLiteral("statistics/");
    // One tile serves three delegates by itself and is nested once more in the group card, so a
    // role added to the tiles has to be added here just once. Its label and definition carry tags
    // on purpose.
    const QVariantMap statTile { { QStringLiteral("icon"), QStringLiteral("📖") },
                                 { QStringLiteral("label"), QStringLiteral("<b>Tepat waktu</b>") },
                                 { QStringLiteral("value"), QStringLiteral("1.234") },
                                 { QStringLiteral("color"), QColor(Qt::darkGreen) },
                                 { QStringLiteral("tint"), QColor(Qt::green) },
                                 { QStringLiteral("definition"), QStringLiteral("<u>Dibaca</u> pada harinya") } };
    // A late day with its dot shown and a reduced opacity, so that the parts of the cell that
    // depend on these roles have something to draw.
    const QVariantMap statDay { { QStringLiteral("emoji"), QStringLiteral("📖") },
                                { QStringLiteral("status"), QStringLiteral("late") },
                                { QStringLiteral("dot"), true },
                                { QStringLiteral("dotColor"), QColor(Qt::red) },
                                { QStringLiteral("opacity"), 0.4 },
                                { QStringLiteral("grey"), false },
                                { QStringLiteral("greySource"), QUrl() },
                                { QStringLiteral("accessibleName"), QStringLiteral("Hari ke-3, Terlambat") } };
    // Holds two days, so that the week row builds its day cells more than once and next to each
    // other.
    const QVariantMap statWeek { { QStringLiteral("label"), QStringLiteral("Minggu 1") },
                                 { QStringLiteral("days"), QVariantList { statDay, statDay } } };
    // Given to GroupCard.qml as separate properties, not wrapped in modelData as with most
    // delegates in the table: each key has to match a property of the card. The long name and the
    // three-digit unread count put pressure on the layout, and both panes and selection are
    // switched on.
    const QVariantMap card { { QStringLiteral("groupId"), QStringLiteral("10") },
                             { QStringLiteral("name"), QStringLiteral("<b>Jemaat</b> Raya dengan nama yang sangat panjang sekali") },
                             { QStringLiteral("description"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
                             { QStringLiteral("memberCount"), 120 },
                             { QStringLiteral("moderatorCount"), 2 },
                             { QStringLiteral("isOwner"), true },
                             { QStringLiteral("isMember"), false },
                             { QStringLiteral("statusTag"), QStringLiteral("Tidak Aktif") },
                             { QStringLiteral("dayTag"), QStringLiteral("Hari ke-12") },
                             { QStringLiteral("unreadCount"), 150 },
                             { QStringLiteral("twoPane"), true },
                             { QStringLiteral("selected"), true },
                             { QStringLiteral("index"), 0 } };
    // Shared by the filter sheet and the create sheet, which both need nothing beyond the list's
    // state.
    const QVariantMap withState { { QStringLiteral("groupList"), QVariant::fromValue(groupList) } };
    // The feedback list's pieces, with a card whose texts must not be read as markup.
    auto *feedbackList = new FeedbackListScreenState(owner);
    // Same role as the group prefix: the table's keys for the feedback pages are built from it and
    // must match the row's URL exactly.
    const QString feedback = QStringLiteral("qrc:/Orvelia/features/feedback/presentation/");
    // Unlike the group card, this map goes to its delegate whole, as modelData. The title is long
    // enough to need shortening or wrapping in a narrow card, and the description holds an image
    // tag that would lead to a request on the local machine if it were read as markup.
    const QVariantMap feedbackCard { { QStringLiteral("id"), 3 },
                                     { QStringLiteral("title"), QStringLiteral("<b>Tombol</b> absen tidak berfungsi sama sekali") },
                                     { QStringLiteral("description"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
                                     { QStringLiteral("closed"), false },
                                     { QStringLiteral("sender"), QStringLiteral("Natanael Christian Hasiholan Simatupang") },
                                     { QStringLiteral("imagesCount"), 2 },
                                     { QStringLiteral("messagesCount"), 14 },
                                     { QStringLiteral("lastActivity"), QStringLiteral("5 Jan 2026, 08.00") },
                                     { QStringLiteral("selected"), true } };

    // A plain value filled in field by field; QVariant::fromValue() copies it into the table, so
    // this local may end with the function, unlike the states, which are passed as pointers and
    // need the owner.
    WaVerifyInfo pending;
    pending.status = QStringLiteral("pending");
    pending.systemNumber = QStringLiteral("6281100005555");
    pending.messageText = QStringLiteral("*VERIFIKASI OVL* Kode: *AB12CD*");
    pending.waUrl = QStringLiteral("https://wa.me/6281100005555?text=VERIFIKASI");
    const QString screens = QStringLiteral("qrc:/Orvelia/features/auth/presentation/screens/");
    // One card of the user list, with text that must not be read as markup.
    const QVariantMap userCard = QVariantMap { { QStringLiteral("id"), QStringLiteral("7") },
                            { QStringLiteral("name"), QStringLiteral("<b>Maria</b> Simanjuntak") },
                            { QStringLiteral("picture"), QString() },
                            { QStringLiteral("role"), QStringLiteral("member") },
                            { QStringLiteral("roleIcon"), QStringLiteral("person") },
                            { QStringLiteral("roleColor"), QColor(0xFF1565C0) },
                            { QStringLiteral("statusEmoji"), QStringLiteral("🟢") },
                            { QStringLiteral("statusLine"), QStringLiteral("Aktif · 2 jam lalu") },
                            { QStringLiteral("statusColor"), QColor(0xFF2E7D32) },
                            { QStringLiteral("deviceLine"), QStringLiteral("Pixel 7 · v1.4.0") },
                            { QStringLiteral("deviceIcon"), QStringLiteral("phone_android") },
                            { QStringLiteral("blocked"), true },
                            { QStringLiteral("reasonLine"), QStringLiteral("Ket: <i>spam</i>") } };
    // Prefix for the two archive panes below, which both receive the one static scope instead of a
    // scope made for the owner.
    const QString alkitabScreens = QStringLiteral("qrc:/Orvelia/features/alkitab/presentation/screens/");
    // The layout that a list or detail pane of a master-detail layout belongs to.
    static MasterDetailScope *const paneScope = new MasterDetailScope(QCoreApplication::instance());
    // The rich-text editor's pieces share one controller, with a stored text to show.
    auto *richText = new HtmlTextEditingController(
            QStringLiteral("<b>Prolog</b> <img src=\"http://127.0.0.1:9/x.png\"> <span style=\"color:#F44336\">merah</span>"),
            owner);
    // Prefix for the editor's widgets. The toolbar and the text field are given the same
    // controller, though each row builds one file, so the two don't meet in one window.
    const QString menuWidgets = QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/widgets/");
    // Verses of two chapters, with markup that must stay text.
    const QVariantList readingVerses {
        QVariantMap { { "id", 1 }, { "scripture_book_id", 1 }, { "abbr", "Kej" }, { "chapter", "3" },
                      { "verse", "24" }, { "text", "<b>Ia</b> menghalau <img src=\"http://127.0.0.1:9/x.png\">" } },
        QVariantMap { { "id", 2 }, { "scripture_book_id", 1 }, { "abbr", "Kej" }, { "chapter", "4" },
                      { "verse", "1" }, { "title", "<i>Kain</i> dan Habel" }, { "text", "Kemudian manusia itu" } },
    };
    // Maps a file's full URL to the initial values of its root object. A page that gains a
    // required property needs an entry or a new key here, because QML demands such values by the
    // time creation completes. Delegates that normally get their data from a view receive
    // modelData and index by hand, as there is no view around them in this test.
    const QHash<QString, QVariantMap> table {
        { screens + QStringLiteral("WaVerifyScreen.qml"),
          { { QStringLiteral("phone"), QStringLiteral("6281234567890") },
            { QStringLiteral("info"), QVariant::fromValue(pending) } } },
        { screens + QStringLiteral("CreatePasswordScreen.qml"),
          { { QStringLiteral("phone"), QStringLiteral("6281234567890") },
            { QStringLiteral("purpose"), QStringLiteral("register") } } },
        { screens + QStringLiteral("SetPasswordScreen.qml"), { { QStringLiteral("token"), QStringLiteral("t0k3n") } } },
        { screens + QStringLiteral("AdminUserCard.qml"), { { QStringLiteral("modelData"), userCard } } },
        { screens + QStringLiteral("AdminUserCardBody.qml"), { { QStringLiteral("account"), userCard } } },
        { group + QStringLiteral("GroupCard.qml"), card },
        { group + QStringLiteral("GroupListPane.qml"),
          { { QStringLiteral("groupList"), QVariant::fromValue(groupList) },
            { QStringLiteral("scope"), QVariant::fromValue(scope) } } },
        { group + QStringLiteral("GroupFilterSheet.qml"), withState },
        { group + QStringLiteral("CreateGroupSheet.qml"), withState },
        { group + QStringLiteral("GroupSummaryChip.qml"),
          { { QStringLiteral("modelData"), QVariantMap { { QStringLiteral("key"), QStringLiteral("from") },
                                                         { QStringLiteral("label"), QStringLiteral("Dari 5 Jan 2026") } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("GroupDetailScreen.qml"),
          { { QStringLiteral("item"), QStringLiteral("5") }, { QStringLiteral("scope"), QVariant::fromValue(scope) } } },
        { group + QStringLiteral("GroupDetailPage.qml"),
          { { QStringLiteral("tab"), 0 },
            { QStringLiteral("screen"), QVariant::fromValue(new GroupDetailScreenState(owner)) },
            { QStringLiteral("index"), 3000 } } },
        // A reading with two prologues and a verse tab, so that the tabs and
        // the prologue cards are built from their delegates.
        { group + QStringLiteral("ReadingDetailScreen.qml"),
          { { QStringLiteral("reading"),
              QVariantMap { { QStringLiteral("id"), 12 },
                            { QStringLiteral("menu_text"), QStringLiteral("Kej 3-4") },
                            { QStringLiteral("has_prologue"), true },
                            { QStringLiteral("parts"),
                              QVariantList { QVariantMap { { QStringLiteral("prologue_text"), QStringLiteral("<b>Satu</b>") } },
                                             QVariantMap { { QStringLiteral("prologue_text"), QStringLiteral("Dua") } } } } } },
            { QStringLiteral("groupId"), QStringLiteral("5") },
            { QStringLiteral("dateText"), QStringLiteral(" : Senin, 5 Januari 2026") } } },
        { group + QStringLiteral("ReadingCard.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("entryIndex"), 0 }, { QStringLiteral("emoji"), QStringLiteral("📖") },
                            { QStringLiteral("text"), QStringLiteral("<b>Matius</b> 5:1-12\nMazmur 1:1-6") },
                            { QStringLiteral("label"), QStringLiteral("Hari ke-1 : Senin, 5 Januari 2026") },
                            { QStringLiteral("isNew"), true }, { QStringLiteral("attended"), false },
                            { QStringLiteral("hasPrologue"), true } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("GroupChatLine.qml"), chatLine },
        { group + QStringLiteral("chat/ChatBubbleRow.qml"), { { QStringLiteral("row"), chatLine } } },
        { group + QStringLiteral("chat/MemberJoinedRow.qml"), { { QStringLiteral("row"), chatLine } } },
        { group + QStringLiteral("chat/SystemBadgeRow.qml"), { { QStringLiteral("row"), chatLine } } },
        { group + QStringLiteral("chat/ChatBubbleAvatar.qml"),
          { { QStringLiteral("bubble"),
              QVariantMap { { QStringLiteral("senderName"), QStringLiteral("<b>Ani</b>") },
                            { QStringLiteral("senderPicture"), QString() } } } } },
        { group + QStringLiteral("chat/ChatBubbleQuote.qml"),
          { { QStringLiteral("bubble"),
              QVariantMap { { QStringLiteral("mine"), false },
                            { QStringLiteral("quote"),
                              QVariantMap { { QStringLiteral("present"), true }, { QStringLiteral("name"), QStringLiteral("<b>Ani</b>") },
                                            { QStringLiteral("content"), QStringLiteral("<i>Amin</i>") },
                                            { QStringLiteral("id"), QStringLiteral("4") } } } } } } },
        { group + QStringLiteral("chat/ChatBubbleReactions.qml"),
          { { QStringLiteral("bubble"),
              QVariantMap { { QStringLiteral("reactions"),
                              QVariantList { QVariantMap { { QStringLiteral("emoji"), QStringLiteral("👍") } } } } } } } },
        { group + QStringLiteral("chat/MarkedLineText.qml"),
          { { QStringLiteral("bubble"),
              QVariantMap { { QStringLiteral("content"), QStringLiteral("<b>@Ani</b> <img src=\"http://127.0.0.1:9/x.png\">") },
                            { QStringLiteral("mentionNames"), QStringList { QStringLiteral("Ani</b>") } },
                            { QStringLiteral("mine"), true },
                            { QStringLiteral("highlight"), QStringLiteral("img") },
                            { QStringLiteral("timeInline"), false },
                            { QStringLiteral("textWidth"), 200.0 } } } } },
        { stats + QStringLiteral("MemberStatisticsFigureRow.qml"), { { QStringLiteral("modelData"), statTile } } },
        { stats + QStringLiteral("MemberStatisticsOverallTile.qml"), { { QStringLiteral("modelData"), statTile } } },
        { stats + QStringLiteral("MemberStatisticsStatTile.qml"), { { QStringLiteral("modelData"), statTile } } },
        { stats + QStringLiteral("MemberStatisticsDayCell.qml"),
          { { QStringLiteral("modelData"), statDay }, { QStringLiteral("index"), 0 } } },
        { stats + QStringLiteral("MemberStatisticsWeekRow.qml"),
          { { QStringLiteral("modelData"), statWeek }, { QStringLiteral("index"), 0 } } },
        { stats + QStringLiteral("MemberStatisticsGroupCard.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("current"), true },
                            { QStringLiteral("title"), QStringLiteral("<b>Jemaat</b> Raya dengan nama yang sangat panjang sekali") },
                            { QStringLiteral("subtitle"), QStringLiteral("<i>Hari ke-3</i>") },
                            { QStringLiteral("tiles"), QVariantList { statTile } },
                            { QStringLiteral("hasWeeks"), true },
                            { QStringLiteral("header"), QStringList { QStringLiteral("Sen"), QStringLiteral("Sel") } },
                            { QStringLiteral("weeks"), QVariantList { statWeek } } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("RecapMemberRow.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("number"), QStringLiteral("12.") },
                            { QStringLiteral("name"), QStringLiteral("<b>Ani</b> dengan nama yang sangat panjang sekali") },
                            { QStringLiteral("emojis"), QStringLiteral("📖✨🕊️") },
                            { QStringLiteral("userId"), QStringLiteral("7") } } },
            { QStringLiteral("index"), 1 } } },
        { QStringLiteral("qrc:/Orvelia/core/widgets/DatePickerDay.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("iso"), QStringLiteral("2026-01-05") }, { QStringLiteral("day"), 5 },
                            { QStringLiteral("inMonth"), true }, { QStringLiteral("enabled"), true },
                            { QStringLiteral("selected"), true }, { QStringLiteral("focused"), false },
                            { QStringLiteral("today"), false } } } } },
        { alkitabScreens + QStringLiteral("ArchiveNoteList.qml"),
          { { QStringLiteral("scope"), QVariant::fromValue(paneScope) } } },
        { alkitabScreens + QStringLiteral("ArchiveNoteDetail.qml"),
          { { QStringLiteral("scope"), QVariant::fromValue(paneScope) },
            { QStringLiteral("item"), QStringLiteral("12") } } },
        { feedback + QStringLiteral("FeedbackListPane.qml"),
          { { QStringLiteral("feedbackList"), QVariant::fromValue(feedbackList) },
            { QStringLiteral("scope"), QVariant::fromValue(scope) } } },
        { feedback + QStringLiteral("FeedbackFilterSheet.qml"),
          { { QStringLiteral("feedbackList"), QVariant::fromValue(feedbackList) } } },
        { feedback + QStringLiteral("FeedbackCard.qml"),
          { { QStringLiteral("modelData"), feedbackCard }, { QStringLiteral("index"), 0 } } },
        { feedback + QStringLiteral("FeedbackDetailScreen.qml"),
          { { QStringLiteral("item"), 5 }, { QStringLiteral("scope"), QVariant::fromValue(scope) } } },
        { feedback + QStringLiteral("FeedbackMessageBubble.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("name"), QStringLiteral("<b>Ruth</b> (Admin)") },
                            { QStringLiteral("isMe"), true },
                            { QStringLiteral("imageUrl"), QStringLiteral("http://127.0.0.1:9/x.png") },
                            { QStringLiteral("content"), QStringLiteral("<img src=\"http://127.0.0.1:9/y.png\">") },
                            { QStringLiteral("time"), QStringLiteral("5 Jan 2026, 08.00") } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("GroupSettingsPersonRow.qml"),
          { { QStringLiteral("person"),
              QVariantMap { { QStringLiteral("userId"), QStringLiteral("7") },
                            { QStringLiteral("name"), QStringLiteral("<b>Ani</b> dengan nama yang sangat panjang sekali") },
                            { QStringLiteral("picture"), QString() },
                            { QStringLiteral("initials"), QStringLiteral("AD") },
                            { QStringLiteral("isModerator"), true },
                            { QStringLiteral("isCreator"), true },
                            { QStringLiteral("isPending"), false },
                            { QStringLiteral("isLast"), false },
                            { QStringLiteral("inviterLabel"), QStringLiteral("diundang oleh: <b>Ruth</b>") } } } } },
        { group + QStringLiteral("GroupMemberSheetEntry.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("action"), QStringLiteral("block") },
                            { QStringLiteral("title"), QStringLiteral("Blokir dari grup") },
                            { QStringLiteral("subtitle"), QStringLiteral("<i>Tidak</i> bisa bergabung lagi") },
                            { QStringLiteral("icon"), QStringLiteral("block") },
                            { QStringLiteral("tone"), QStringLiteral("error") } } } } },
        { QStringLiteral("qrc:/Orvelia/features/group/presentation/JoinCodeDetailScreen.qml"),
          { { QStringLiteral("code"), QStringLiteral("ABCD1234") } } },
        { QStringLiteral("qrc:/Orvelia/features/system_parameter/presentation/SystemParameterCard.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("key"), QStringLiteral("support_whatsapp") },
                            { QStringLiteral("label"), QStringLiteral("<b>Nomor</b> bantuan") },
                            { QStringLiteral("type"), QStringLiteral("text") },
                            { QStringLiteral("isBoolean"), false },
                            { QStringLiteral("switchOn"), false },
                            { QStringLiteral("displayValue"), QString() },
                            { QStringLiteral("fullText"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
                            { QStringLiteral("description"), QStringLiteral("<i>Nomor</i> WhatsApp") },
                            { QStringLiteral("changeLine"), QStringLiteral("Diubah 5 Jan 2026 08:00 oleh <u>Daniel</u>") } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("chat/MentionSuggestionRow.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("name"), QStringLiteral("<b>Ana</b> dengan nama yang sangat panjang sekali") },
                            { QStringLiteral("profile_picture"), QVariant() },
                            { QStringLiteral("user_id"), 7 } } },
            { QStringLiteral("index"), 0 } } },
        { group + QStringLiteral("chat/ReactionDetailsRow.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("name"), QStringLiteral("<i>Ani</i>") },
                            { QStringLiteral("picture"), QString() },
                            { QStringLiteral("initial"), QStringLiteral("<") },
                            { QStringLiteral("time"), QStringLiteral("08:30") },
                            { QStringLiteral("emoji"), QStringLiteral("👍") } } } } },
        { group + QStringLiteral("chat/QuickReactionButton.qml"),
          { { QStringLiteral("modelData"), QStringLiteral("🙏") }, { QStringLiteral("index"), 0 } } },
        { QStringLiteral("qrc:/Orvelia/core/widgets/emoji/EmojiCell.qml"),
          { { QStringLiteral("emoji"), QStringLiteral("😀") },
            { QStringLiteral("name"), QStringLiteral("grinning face") },
            { QStringLiteral("index"), 0 } } },
        { QStringLiteral("qrc:/Orvelia/core/widgets/emoji/EmojiCategoryButton.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("name"), QStringLiteral("Smileys & Emotion") },
                            { QStringLiteral("label"), QStringLiteral("Smiley dan emosi") },
                            { QStringLiteral("icon"), QStringLiteral("emoji_emotions") } } },
            { QStringLiteral("index"), 1 } } },
        { QStringLiteral("qrc:/Orvelia/core/layout/RailDestinationButton.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("path"), QStringLiteral("/groups") },
                            { QStringLiteral("label"), QStringLiteral("Grup OVL") },
                            { QStringLiteral("icon"), QStringLiteral("group") },
                            { QStringLiteral("selectedIcon"), QStringLiteral("group") },
                            { QStringLiteral("selected"), true },
                            { QStringLiteral("currentRoute"), QStringLiteral("/groups") } } } } },
        { menuWidgets + QStringLiteral("FormattingToolbar.qml"),
          { { QStringLiteral("controller"), QVariant::fromValue(richText) } } },
        { menuWidgets + QStringLiteral("RichTextField.qml"),
          { { QStringLiteral("controller"), QVariant::fromValue(richText) } } },
        { menuWidgets + QStringLiteral("IconPickerCell.qml"),
          { { QStringLiteral("emoji"), QStringLiteral("<b>📖</b>") }, { QStringLiteral("selected"), true },
            { QStringLiteral("index"), 0 } } },
        { QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/display/UkuranRadioOption.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("label"), QStringLiteral("<b>Sedang</b>") }, { QStringLiteral("value"), 1 } } },
            { QStringLiteral("index"), 1 } } },
        { menuWidgets + QStringLiteral("PrologueText.qml"),
          { { QStringLiteral("html"), QStringLiteral("<p><b>Prolog</b><img src=\"http://127.0.0.1:9/x.png\"><br>baris</p>") } } },
        // One introduction text's card, with texts that must stay text.
        { QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/kata_pengantar/KataPengantarCard.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("label"), QStringLiteral("H-7 Sebelum Mulai") },
                            { QStringLiteral("emoji"), QStringLiteral("<b>x</b>") },
                            { QStringLiteral("title"), QStringLiteral("<i>Tata</i> Tertib") },
                            { QStringLiteral("preview"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
                            { QStringLiteral("accessibleName"), QStringLiteral("Tata Tertib") } } },
            { QStringLiteral("index"), 0 } } },
        { QStringLiteral("qrc:/Orvelia/features/daily_reading/presentation/invitations/PendingInvitationCard.qml"),
          { { QStringLiteral("invitation"),
              QVariantMap { { QStringLiteral("invite_id"), QStringLiteral("3-1") },
                            { QStringLiteral("group_id"), 3 },
                            { QStringLiteral("invited_by_name"), QStringLiteral("<b>Ruth</b> Wijaya") },
                            { QStringLiteral("invited_by_profile_picture"), QStringLiteral("<img src=\"x\">") },
                            { QStringLiteral("group_name"), QStringLiteral("<i>Pemuda</i> Mazmur") },
                            { QStringLiteral("expires_at"), QStringLiteral("tidak terbaca") } } } } },
        { QStringLiteral("qrc:/Orvelia/features/daily_reading/presentation/invitations/CountdownCharacter.qml"),
          { { QStringLiteral("glyph"), QStringLiteral("7") } } },
        { QStringLiteral("qrc:/Orvelia/features/group/presentation/widgets/VerseView.qml"),
          { { QStringLiteral("verses"), readingVerses },
            { QStringLiteral("bookNames"), QVariantMap { { QStringLiteral("1"), QStringLiteral("<b>Kejadian</b>") } } } } },
        { dashboard + QStringLiteral("DashboardGroupCard.qml"),
          { { QStringLiteral("groupId"), QStringLiteral("4") },
            { QStringLiteral("name"), QStringLiteral("<b>Jemaat</b> Raya dengan nama yang sangat panjang sekali") },
            { QStringLiteral("description"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
            { QStringLiteral("memberCount"), QStringLiteral("<i>12</i>") },
            { QStringLiteral("moderatorCount"), QStringLiteral("2") },
            { QStringLiteral("isOwner"), true }, { QStringLiteral("chatCount"), 150 },
            { QStringLiteral("readingCount"), 3 }, { QStringLiteral("dayLabel"), QStringLiteral("Hari ke-3") },
            { QStringLiteral("dashboard"), QVariant::fromValue(dashboardState) }, { QStringLiteral("index"), 0 } } },
        { dashboard + QStringLiteral("DashboardPhoneBody.qml"),
          { { QStringLiteral("dashboard"), QVariant::fromValue(dashboardState) } } },
        { dashboard + QStringLiteral("DashboardTabletBody.qml"),
          { { QStringLiteral("dashboard"), QVariant::fromValue(dashboardState) } } },
        { QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/MenuBacaanList.qml"),
          { { QStringLiteral("menuState"), QVariant::fromValue(new MenuBacaanPageState(owner)) } } },
        { QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/MenuBacaanCard.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("key"), QStringLiteral("7") },
                            { QStringLiteral("dayLabel"), QStringLiteral("Hari ke-<b>7</b>") },
                            { QStringLiteral("emoji"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">") },
                            { QStringLiteral("menuText"), QStringLiteral("<i>Kejadian</i> 1:1 - 2:3") },
                            { QStringLiteral("hasPrologue"), true },
                            { QStringLiteral("accessibleName"), QStringLiteral("Hari ke-7, Kejadian") } } },
            { QStringLiteral("index"), 6 } } },
    };
    // A URL without an entry gives an empty map, which show() takes to mean that the file can be
    // built without help.
    return table.value(url);
}

} // namespace

namespace {

/// The top bar of a page: a scaffold's own bar, or the header of a page
/// (the header's row named "appBarRow" when the header holds more than
/// the bar); nothing when the item is no page or its bar is hidden.
QQuickItem *pageBar(QObject *object)
{
    // A window or a popup is no QQuickItem, and a null object casts to null, so callers may pass
    // whatever root they have. The page type is compared by its class name because Qt offers no
    // public C++ header for it.
    auto *page = qobject_cast<QQuickItem *>(object);
    if (!page || !page->inherits("QQuickPage"))
        return nullptr;
    // The search goes through all descendants by object name, and a bar found this way wins over
    // the page's header property, which is read when there is no such child.
    QQuickItem *bar = page->findChild<QQuickItem *>(QStringLiteral("adaptiveAppBar"));
    if (!bar)
        bar = page->property("header").value<QQuickItem *>();
    // Narrows the result to the row when a header contains more than the bar. Measuring the whole
    // header would give a height and a centre that include the extra content.
    if (bar) {
        if (auto *row = bar->findChild<QQuickItem *>(QStringLiteral("appBarRow")))
            bar = row;
    }
    // A hidden bar or one without height counts as no bar, so the caller leaves out the height and
    // centring checks instead of failing on a page that shows none.
    return bar && bar->isVisible() && bar->height() > 0 ? bar : nullptr;
}

/// The box around the texts shown in `bar`, in the bar's coordinates.
QRectF shownTexts(QQuickItem *bar, QQuickItem *item)
{
    // Starts as a null rectangle, which united() ignores, so the result stays empty when no text
    // is found and otherwise spans just the texts.
    QRectF box;
    for (QQuickItem *child : item->childItems()) {
        // Leaves out the whole branch below a hidden or fully transparent item, not just the item,
        // because its children can't be seen either.
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        // Matches by class name, which includes Label as it derives from the same class. Empty
        // texts and those without height are left out, since they would stretch the box without
        // showing anything.
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()
            && child->height() > 0) {
            // Maps the text's own rectangle straight into the bar's coordinates, so the positions
            // and scales of the items in between are accounted for. Joining unmapped rectangles
            // would mix different origins.
            box = box.united(child->mapRectToItem(bar, QRectF(0, 0, child->width(), child->height())));
        }
        // Goes deeper with the same bar, so the boxes from every level share one coordinate system
        // and can be joined.
        box = box.united(shownTexts(bar, child));
    }
    return box;
}

} // namespace


// Qt Test calls init() and cleanup() around each data row and initTestCase() once before them all.
// The rows are thus independent of each other apart from the style and the objects kept in
// statics, and can be run one at a time by name.
class TestQmlFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadsWithoutWarnings_data();
    void loadsWithoutWarnings();
    void everyBottomSheetOpensTwice_data();
    void everyBottomSheetOpensTwice();
    void textIsNeverMarkup_data();
    void textIsNeverMarkup();
    void markupCheckFindsRisks_data();
    void markupCheckFindsRisks();

private:
    // Builds the file as a page of a window (a popup over the window's
    // content), shown and drawn once; the window is kept in `host` when the
    // file does not make its own.
    QObject *show(const QString &url, QObject *owner, std::unique_ptr<QQuickWindow> *host, QQuickWindow **window);

    // Rebuilt for each row. The scope is constructed on the engine's pointer, so the engine must
    // exist first; cleanup() sets the order in which they end.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

void TestQmlFiles::initTestCase()
{
    // The style has to be chosen before the first file that imports Qt Quick Controls is loaded
    // and can't be changed afterwards, which is why this is done once here and not in init().
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestQmlFiles::init()
{
    // Qt Test drops this setting at the end of each test function, so it is renewed for every row.
    // The pattern matches any text, which makes a single warning message enough to fail.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // As at start-up, the configuration is read before any page; nothing listens there.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    // A new engine for each row keeps objects, singletons and state of one page from reaching the
    // next, at the cost of a slower run.
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    // Must come before the first component is created, because imports are resolved while a file
    // is being loaded.
    AppLibrary::addImportPaths(m_engine->qmlEngine());
    // Catches what the QML engine reports through its signal, in addition to the messages caught
    // above. QFAIL returns from the lambda, so the first warning of a batch is the one that gets
    // reported.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestQmlFiles::cleanup()
{
    // The engine ends first, while the scope and the configuration still exist for whatever its
    // teardown may ask of them. Left to the members' own destruction, the order would be the
    // opposite.
    m_engine.reset();
    m_scope.reset();
    AppEnv::reset();
}

void TestQmlFiles::loadsWithoutWarnings_data()
{
    QTest::addColumn<QString>("url");
    const QStringList files = moduleFiles();
    // Without this, a program built without the module's resources would have no rows to run and
    // the test would check nothing.
    QVERIFY(!files.isEmpty());
    // Dropping the colon gives the row its name, and putting qrc before it gives the URL:
    // ":/Orvelia/a/B.qml" becomes the row "/Orvelia/a/B.qml" and the URL "qrc:/Orvelia/a/B.qml".
    for (const QString &file : files)
        QTest::newRow(qPrintable(file.mid(1))) << QStringLiteral("qrc") + file;
}

// Returns null as soon as a step fails, and the callers turn that into a failure with QVERIFY. On
// success the returned object belongs to the caller, who should declare owner and host before the
// pointer that receives it, so that the object is destroyed first. The window written to the last
// argument is the host or the object itself and is not to be deleted separately.
QObject *TestQmlFiles::show(const QString &url, QObject *owner, std::unique_ptr<QQuickWindow> *host,
                            QQuickWindow **window)
{
    QQmlComponent component(m_engine->qmlEngine(), QUrl(url));
    // QVERIFY2 leaves its function with a bare return, which doesn't compile in one that returns a
    // pointer. Wrapped in a lambda it records the failure with the component's error text, and the
    // condition after it does the actual leaving.
    [&] { QVERIFY2(component.isReady(), qPrintable(component.errorString())); }();
    if (!component.isReady())
        return nullptr;

    // Creation is split in two: the object exists after this call, but its bindings and completion
    // handlers wait for completeCreate(). The steps in between depend on that gap.
    std::unique_ptr<QObject> object(component.beginCreate(m_engine->qmlEngine()->rootContext()));
    [&] { QVERIFY2(object, qPrintable(component.errorString())); }();
    if (!object)
        return nullptr;
    // Has to happen before completeCreate(), so that required properties are filled in and the
    // first evaluation of the bindings already sees the values.
    if (const QVariantMap properties = requiredProperties(url, owner); !properties.isEmpty())
        component.setInitialProperties(object.get(), properties);
    *window = qobject_cast<QQuickWindow *>(object.get());
    // Three kinds of root are handled. A window is used as it is and leaves the host empty; an
    // item and a popup each get a host window of 1024 by 768.
    if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
        *host = std::make_unique<QQuickWindow>();
        (*host)->resize(1024, 768);
        // Sets the visual parent and leaves ownership alone, so the unique_ptr still deletes the
        // item. Doing it before completion means that bindings which use the parent or the window
        // find them at once.
        item->setParentItem((*host)->contentItem());
        *window = host->get();
    } else if (object->inherits("QQuickPopup")) {
        // A popup (a tooltip) shows over an item of a window, with a text to show.
        *host = std::make_unique<QQuickWindow>();
        (*host)->resize(1024, 768);
        // Popups have no public C++ class in Qt, so they are set up through property names.
        // Without a parent item the popup would have no window to appear in.
        object->setProperty("parent", QVariant::fromValue((*host)->contentItem()));
        // On a popup that declares no text property this just adds a dynamic property that nothing
        // displays. The tags let a tooltip be built with a text that looks like markup.
        object->setProperty("text", QStringLiteral("<b>Grup</b> OVL"));
        // Makes the popup show as part of its creation, so its content is also built and drawn; a
        // closed popup would leave much of the file untried.
        object->setProperty("visible", true);
        *window = host->get();
    }
    component.completeCreate();
    // A root that is neither window, item nor popup has nothing to be drawn in. The object is
    // deleted on the way out and the caller's check fails.
    if (!*window)
        return nullptr;
    // Set up before the window is shown, so that a first frame drawn during the wait for exposure
    // is counted as well.
    QSignalSpy drawn(*window, &QQuickWindow::frameSwapped);
    (*window)->show();
    // Exposure comes before drawing: it means that the window system has the window on screen, not
    // that the scene graph has rendered. Both waits give up after Qt's default timeout, which ends
    // in null.
    if (!QTest::qWaitForWindowExposed(*window))
        return nullptr;
    // Drawn once, so that whatever it binds at drawing time has run.
    if (!QTest::qWaitFor([&] { return drawn.count() > 0; }))
        return nullptr;
    // Hands the object over to the caller. Each earlier return leaves it in the unique_ptr, which
    // deletes it.
    return object.release();
}

void TestQmlFiles::loadsWithoutWarnings()
{
    QFETCH(QString, url);
    // Outlives the page: it holds the objects the page's properties point to.
    QObject owner;
    // Locals are destroyed in reverse order: first the object, then the window it sits in, then
    // the owner of its states. Moving these declarations around would leave a page with pointers
    // to deleted objects while it is being torn down.
    std::unique_ptr<QQuickWindow> host;
    QQuickWindow *window = nullptr;
    std::unique_ptr<QObject> object(show(url, &owner, &host, &window));
    QVERIFY(object);

    // Every page's top bar has the one height, its title and buttons in the middle of it (a page
    // as wide as an ordinary window: on the cover screen of a foldable the reader's bar is lower).
    if (auto *page = qobject_cast<QQuickItem *>(object.get()); pageBar(page)) {
        // Parenting an item to a window's content doesn't size it, so the page is stretched to the
        // window by hand. Its bar then gets the width it would have in use.
        page->setSize(window->size());
        // Polled, because the new size reaches the bar through bindings and layout that may need
        // another turn of the event loop.
        QTRY_COMPARE(pageBar(page)->height(), AppTheme::appBarHeight());
        QQuickItem *bar = pageBar(page);
        // A bar without visible text passes, as there is nothing to centre. Otherwise the middle
        // of all texts together may be up to 2 pixels off. In a bar 56 high, texts from 10 to 46
        // have their middle at 28 and fit exactly; from 4 to 46 it is 25, which is 3 off and
        // fails.
        const auto centred = [bar] {
            const QRectF texts = shownTexts(bar, bar);
            return texts.isEmpty() || qAbs(texts.center().y() - bar->height() / 2) <= 2;
        };
        // A function and not a finished string, so that the figures in the failure message
        // describe the bar after the wait rather than before it.
        const auto where = [bar] {
            const QRectF texts = shownTexts(bar, bar);
            return QStringLiteral("texts from %1 to %2 in a bar of %3").arg(texts.top()).arg(texts.bottom()).arg(bar->height());
        };
        QTRY_VERIFY2(centred(), qPrintable(where()));
    }
}

void TestQmlFiles::everyBottomSheetOpensTwice_data()
{
    // Rows are chosen by searching each source for the element's name followed by a space and a
    // brace. That also finds types whose names end in BottomSheet, and it finds a mention in a
    // comment or string, for which the test would then fail because no sheet is created.
    QTest::addColumn<QString>("url");
    const QStringList files = moduleFiles();
    for (const QString &file : files) {
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        if (source.readAll().contains("BottomSheet {"))
            QTest::newRow(qPrintable(file.mid(1))) << QStringLiteral("qrc") + file;
    }
}

// Each sheet, however it is closed, rises into view again at its next
// opening: its place stays bound to the window's bottom edge.
void TestQmlFiles::everyBottomSheetOpensTwice()
{
    // Built and shown in the same way as in loadsWithoutWarnings(), with the same order of
    // declarations for the same reason. A warning during opening or closing fails the row too,
    // through the handlers from init().
    QFETCH(QString, url);
    QObject owner;
    std::unique_ptr<QQuickWindow> host;
    QQuickWindow *window = nullptr;
    std::unique_ptr<QObject> object(show(url, &owner, &host, &window));
    QVERIFY(object);

    QList<QObject *> sheets;
    // Looks through the base classes, since a file whose root is a sheet can have a class of its
    // own. QML adds a running number to the names, for example X_QMLTYPE_12 on top of
    // BottomSheet_QMLTYPE_9, so the beginning of the name is compared and the number left out.
    const auto isSheet = [](QObject *candidate) {
        for (const QMetaObject *type = candidate->metaObject(); type; type = type->superClass()) {
            if (QByteArray(type->className()).startsWith("BottomSheet_QMLTYPE"))
                return true;
        }
        return false;
    };
    // findChildren() returns descendants but not the object it is called on, so a file that is
    // itself a sheet needs this separate look.
    if (isSheet(object.get()))
        sheets.append(object.get());
    // Follows QObject parents at every depth, at this one moment. A sheet that a page would create
    // later is not part of the list.
    const QList<QObject *> children = object->findChildren<QObject *>();
    for (QObject *child : children) {
        if (isSheet(child))
            sheets.append(child);
    }
    // Keeps the test from passing without having opened anything: a source that mentions the
    // element must also have produced one.
    QVERIFY(!sheets.isEmpty());

    for (QObject *sheet : std::as_const(sheets)) {
        // The sheet has risen when its opening transition is over and its lower edge meets that of
        // the item it lies over. With a parent 768 high and a sheet 300 high, y has to be 468,
        // give or take less than half a pixel. A sheet without a parent item counts as not risen,
        // which also guards the height being read.
        const auto risen = [sheet] {
            const auto *over = sheet->property("parent").value<QQuickItem *>();
            return sheet->property("opened").toBool() && over
                    && qAbs(sheet->property("y").toReal() + sheet->property("height").toReal() - over->height()) < 0.5;
        };
        // For a sheet that is the root of its file, show() has already made it visible, so the
        // first round mainly confirms its place. The second round starts from a sheet that has
        // been closed completely.
        for (int opening = 1; opening <= 2; ++opening) {
            // Called by name, as the sheet has no C++ type to call. invokeMethod() returns false
            // if there is no such method, so a renamed one fails right away instead of running
            // into the timeout.
            QVERIFY(QMetaObject::invokeMethod(sheet, "open"));
            QTRY_VERIFY2(risen(), qPrintable(QStringLiteral("opening %1 of %2").arg(opening).arg(sheet->objectName())));
            QVERIFY(QMetaObject::invokeMethod(sheet, "close"));
            // visible turns false when the closing transition has finished. Opening again before
            // that would reverse a sheet still on its way down and not test a fresh opening.
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }
    }
    // Ends the page while its window and the owner of its states are still there. The pointers
    // collected in the list refer to nothing after this.
    object.reset();
}

// Server and user text must never be read as markup (a name with an <img>
// would be fetched from the network): every text item of the module is
// plain, and style-drawn labels only ever get fixed literals.
void TestQmlFiles::textIsNeverMarkup_data()
{
    // Holds the ":/Orvelia/…" path and not a URL, because the file is read with QFile, which
    // doesn't understand the qrc scheme.
    QTest::addColumn<QString>("path");
    const QStringList files = moduleFiles();
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file.mid(1))) << file;
}

void TestQmlFiles::textIsNeverMarkup()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Works on the source and not on a running page, so it also covers elements that the other
    // tests may not create, such as delegates of an empty model. Findings are joined with line
    // breaks, so one run shows all of a file's problems.
    const QStringList findings = QmlMarkupCheck::findings(QString::fromUtf8(file.readAll()));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QStringLiteral("\n"))));
}

// Small QML samples with the exact findings they must give, so that a clean result for the module
// means something. Each raw string begins right after its opening bracket, so the number in a
// finding counts from the sample's first line. Rows that expect an empty list guard against false
// alarms.
void TestQmlFiles::markupCheckFindsRisks_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain label") << R"(Item {
    Label {
        text: user.name
        textFormat: Text.PlainText
    }
})" << QStringList {};
    QTest::newRow("label without a format") << R"(Item {
    Label {
        id: name

        text: user.name
    }
})" << QStringList { "2: Label without textFormat: Text.PlainText" };
    // Stating a format is not enough; one other than PlainText gives the same finding as none at
    // all.
    QTest::newRow("rich text asked for") << R"(Text {
    text: user.name
    textFormat: Text.RichText
})" << QStringList { "1: Text without textFormat: Text.PlainText" };
    QTest::newRow("format of a nested element does not count") << R"(Label {
    text: user.name
    Text { textFormat: Text.PlainText }
})" << QStringList { "1: Label without textFormat: Text.PlainText" };
    QTest::newRow("one-line elements") << R"(Column {
    Label { text: "a"; textFormat: Text.PlainText }
    Text { text: "{b}"; font.bold: true }
})" << QStringList { "3: Text without textFormat: Text.PlainText" };
    QTest::newRow("braces in scripts and strings") << R"(Item {
    function f(x) { if (x) { return "}" } return "{" }
    onWidthChanged: {
        let o = { a: 1 }
    }
    Label {
        text: "}"
        textFormat: Text.PlainText
    }
    Label { text: "x" }
})" << QStringList { "10: Label without textFormat: Text.PlainText" };
    // A button's text is drawn by a label that belongs to the style, where this file can't set a
    // format. A bound value could come from a server or a user, hence the finding.
    QTest::newRow("button with a bound text") << R"(Button {
    text: group.name
})" << QStringList { "1: Button draws a bound text with the style's label; give it a plain contentItem" };
    // A literal is fixed in the source and can't carry foreign markup, so the style's label is
    // acceptable for it.
    QTest::newRow("button with a literal text") << R"(Button { text: "Ganti nomor" })" << QStringList {};
    // With its own contentItem the button no longer uses the style's label. The bound text then
    // passes, and the Label inside is judged by the ordinary rule.
    QTest::newRow("button drawing its own label") << R"(Button {
    id: control

    text: group.name
    contentItem: Label {
        text: control.text
        textFormat: Text.PlainText
    }
})" << QStringList {};
    // The attached tooltip is drawn by the style as well, so a bound text is reported under the
    // element it is attached to, with AppToolTip named as the replacement.
    QTest::newRow("bound tooltip") << R"(ToolButton {
    ToolTip.text: item.label
    ToolTip.visible: hovered
})" << QStringList { "1: ToolButton has a bound ToolTip.text; use AppToolTip" };
    // The commented line contains the same binding as the row above and must be ignored; the
    // property that counts has a literal.
    QTest::newRow("literal tooltip, a comment with markup") << R"(ToolButton {
    // ToolTip.text: item.label
    ToolTip.text: "Kembali"
})" << QStringList {};
    // A dialog's title follows the rule for button texts: the style draws it, so a bound value is
    // reported.
    QTest::newRow("dialog title") << R"(Dialog {
    title: group.name
})" << QStringList { "1: Dialog draws a bound title with the style's label" };
}

void TestQmlFiles::markupCheckFindsRisks()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    // Compares whole lists, so an additional finding, a different order or changed wording fails
    // just as a missing one does.
    QCOMPARE(QmlMarkupCheck::findings(source), expected);
}

// Starts a GUI application, which the windows need; a main without GUI, as used where no window is
// shown, would not do.
QTEST_MAIN(TestQmlFiles)
#include "tst_qml_files.moc"
