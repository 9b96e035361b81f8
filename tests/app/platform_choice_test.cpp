// Which of Qt's window-system plugins the program asks for: X11 before
// Wayland, unless the user has chosen one the way Qt 6.4 reads a choice.
#include "app/platform_choice.h"

#include <QTest>
#include <vector>

using namespace coinlark;

class PlatformChoiceTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    was_set_ = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    saved_ = qgetenv("QT_QPA_PLATFORM");
  }
  void cleanup() {
    if (was_set_)
      qputenv("QT_QPA_PLATFORM", saved_);
    else
      qunsetenv("QT_QPA_PLATFORM");
  }

  void x11_first_unless_the_user_chose_data() {
    QTest::addColumn<bool>("env_set");
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("nothing") << false << QByteArray() << QStringList{} << false;
    // Qt reads an empty variable as none.
    QTest::newRow("empty variable") << true << QByteArray() << QStringList{} << false;
    QTest::newRow("variable") << true << QByteArray("wayland") << QStringList{} << true;
    QTest::newRow("-platform NAME")
        << false << QByteArray() << QStringList{"-platform", "wayland"} << true;
    QTest::newRow("--platform NAME")
        << false << QByteArray() << QStringList{"--platform", "wayland"} << true;
    QTest::newRow("-platform NAME after other arguments")
        << false << QByteArray() << QStringList{"notes.txt", "-reverse", "-platform", "xcb"}
        << true;
    // Qt 6.4 leaves "-platform=NAME" alone and picks its own order, so the
    // program asks for X11 first here as well.
    QTest::newRow("-platform=NAME")
        << false << QByteArray() << QStringList{"-platform=wayland"} << false;
    QTest::newRow("-platform without a name")
        << false << QByteArray() << QStringList{"-platform"} << false;
    QTest::newRow("another option's value")
        << false << QByteArray() << QStringList{"-qwindowtitle", "-platform", "wayland"} << false;
    QTest::newRow("-platformtheme NAME")
        << false << QByteArray() << QStringList{"-platformtheme", "gtk3"} << false;
    QTest::newRow("a word, not an option")
        << false << QByteArray() << QStringList{"platform", "wayland"} << false;
  }
  void x11_first_unless_the_user_chose() {
    QFETCH(bool, env_set);
    QFETCH(QByteArray, env);
    QFETCH(QStringList, args);
    QFETCH(bool, chosen);
    std::vector<QByteArray> bytes{"coinlark"};
    for (const QString& a : args) bytes.push_back(a.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) argv.push_back(b.constData());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    QCOMPARE(platform_chosen(env_set ? env.constData() : nullptr, argc, argv.data()), chosen);

#if defined(Q_OS_LINUX)
    if (env_set)
      qputenv("QT_QPA_PLATFORM", env);
    else
      qunsetenv("QT_QPA_PLATFORM");
    QCOMPARE(ask_for_x11_first(argc, argv.data()), !chosen);
    // What Qt will read: the list when the program asked, else the user's.
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), chosen ? env : QByteArray(X11_FIRST_PLATFORMS));
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), env_set || !chosen);
#endif
  }

 private:
  bool was_set_ = false;
  QByteArray saved_;
};

QTEST_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
