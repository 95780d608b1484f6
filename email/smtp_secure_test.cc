// The parts of the dialogue for relays of today, over scripted replies:
// the server setting's URL form, the extensions of an EHLO reply, STARTTLS
// and AUTH, 251 replies and the QUIT after a refusal. The password must be
// in no text the client tells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "email/encoding.h"
#include "email/smtp_dialogue.h"
#include "email/smtp_extensions.h"
#include "email/smtp_server.h"
#include "email/test_support.h"

namespace email {
namespace {

const std::string kPassword = "s3cret-Pa55";

// A connection whose replies come from a script, and from a second script
// once TLS has started.
class ScriptedChannel : public SmtpChannel {
 public:
  ScriptedChannel(const std::string& plain, const std::string& secure)
      : plainBuf_(plain), secureBuf_(secure) {}
  std::iostream& stream() override { return *current_; }
  bool secure() const override { return current_ == &secureStream_; }
  void startTls() override { current_ = &secureStream_; }
  // What the client sent; "<TLS>" where TLS started.
  std::string written() const { return plainBuf_.out + (secure() ? "<TLS>" + secureBuf_.out : ""); }

 private:
  ScriptBuf plainBuf_, secureBuf_;
  std::iostream plainStream_{&plainBuf_};
  std::iostream secureStream_{&secureBuf_};
  std::iostream* current_ = &plainStream_;
};

class SecureDialogueTest : public SmtpTest {
 protected:
  SmtpDialogueSettings settings(SmtpTls tls, const std::string& user = "") {
    SmtpDialogueSettings s;
    s.server = "smtp://relay.example";
    s.heloName = "host.example";
    s.tls = tls;
    s.user = user;
    s.password = [] { return kPassword; };
    return s;
  }
  void expectNoSecrets(const std::string& userPass) {
    for (const LogLine& line : lines) {
      EXPECT_EQ(std::string::npos, line.text.find(kPassword)) << line.text;
      EXPECT_EQ(std::string::npos, line.text.find(base64_line(userPass))) << line.text;
      EXPECT_EQ(std::string::npos, line.text.find("AUTH")) << line.text;
    }
  }
};

const std::string kEhloTls = "250-relay.example\r\n250-SIZE 1000\r\n250 STARTTLS\r\n";
const std::string kEhloAuth = "250-relay.example\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n";
const std::string kTransaction =
    "250 sender ok\r\n251 forwarded\r\n354 go\r\n250 queued\r\n221 bye\r\n";

TEST_F(SecureDialogueTest, StartTlsThenAuthPlainThenTheMail) {
  auto m = makeMessage({"a@example.org"});
  ScriptedChannel channel("220 hi\r\n" + kEhloTls + "220 go ahead\r\n",
                          kEhloAuth + "235 ok\r\n" + kTransaction);
  ASSERT_TRUE(smtp_dialogue(channel, settings(SmtpTls::kStartTls, "ops"), *m, log));
  const std::string plainAuth = base64_line(std::string("\0ops\0", 5) + kPassword);
  EXPECT_EQ("EHLO host.example\r\nSTARTTLS\r\n<TLS>EHLO host.example\r\nAUTH PLAIN " + plainAuth +
                "\r\nMAIL FROM:<sender@example.org>\r\nRCPT TO:<a@example.org>\r\nDATA\r\n" +
                dataOf(*m) + "QUIT\r\n",
            channel.written());
  EXPECT_EQ((LogLine{"Mail transaction completed successfully.", false}), lines.back());
  expectNoSecrets(std::string("\0ops\0", 5) + kPassword);
}

TEST_F(SecureDialogueTest, AuthLoginWhenAskedFor) {
  auto m = makeMessage({"a@example.org"});
  ScriptedChannel channel(
      "220 hi\r\n" + kEhloTls + "220 go\r\n",
      kEhloAuth +
          "334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n535 5.7.8 bad credentials\r\n221 bye\r\n");
  SmtpDialogueSettings s = settings(SmtpTls::kStartTls, "ops");
  s.auth = SmtpAuth::kLogin;
  EXPECT_FALSE(smtp_dialogue(channel, s, *m, log));
  EXPECT_EQ("EHLO host.example\r\nSTARTTLS\r\n<TLS>EHLO host.example\r\nAUTH LOGIN\r\n" +
                base64_line("ops") + "\r\n" + base64_line(kPassword) + "\r\nQUIT\r\n",
            channel.written());
  EXPECT_EQ((LogLine{"Authentication as \"ops\" refused, \"smtp://relay.example\" said: 535 5.7.8 "
                     "bad credentials",
                     true}),
            lines.back());
  expectNoSecrets(kPassword);
}

// Never a password over a plain connection, and no mail where the setting
// asks for TLS that the server doesn't offer.
TEST_F(SecureDialogueTest, RefusesWhatWouldGoOutUnprotected) {
  auto m = makeMessage({"a@example.org"});
  ScriptedChannel noTls("220 hi\r\n" + kEhloAuth + "221 bye\r\n", "");
  EXPECT_FALSE(smtp_dialogue(noTls, settings(SmtpTls::kStartTls, "ops"), *m, log));
  EXPECT_EQ("EHLO host.example\r\nQUIT\r\n", noTls.written());
  EXPECT_EQ(
      "\"smtp://relay.example\" offers no STARTTLS, which the setting asks for; no mail is sent",
      lines.back().text);

  lines.clear();
  ScriptedChannel plainAuth("220 hi\r\n" + kEhloAuth + "221 bye\r\n", "");
  EXPECT_FALSE(smtp_dialogue(plainAuth, settings(SmtpTls::kWhenOffered, "ops"), *m, log));
  EXPECT_EQ("EHLO host.example\r\nQUIT\r\n", plainAuth.written());
  EXPECT_NE(std::string::npos, lines.back().text.find("needs TLS")) << lines.back().text;

  lines.clear();
  ScriptedChannel injected("220 hi\r\n" + kEhloTls + "220 go\r\n250 injected\r\n", "");
  EXPECT_FALSE(smtp_dialogue(injected, settings(SmtpTls::kStartTls), *m, log));
  EXPECT_NE(std::string::npos, lines.back().text.find("sent more behind its STARTTLS reply"));
  EXPECT_EQ(std::string::npos, injected.written().find("<TLS>"));
  expectNoSecrets(kPassword);
}

TEST_F(SecureDialogueTest, PlainSettingTakesStartTlsWhenOfferedAndGoesOnWithoutIt) {
  auto m = makeMessage({"a@example.org"});
  ScriptedChannel offered("220 hi\r\n" + kEhloTls + "220 go\r\n",
                          "250 relay.example\r\n" + kTransaction);
  EXPECT_TRUE(smtp_dialogue(offered, settings(SmtpTls::kWhenOffered), *m, log));
  EXPECT_NE(std::string::npos,
            offered.written().find("STARTTLS\r\n<TLS>EHLO host.example\r\nMAIL FROM"));
  ScriptedChannel plain("220 hi\r\n250 relay.example\r\n" + kTransaction, "");
  EXPECT_TRUE(smtp_dialogue(plain, settings(SmtpTls::kWhenOffered), *m, log));
  EXPECT_EQ(std::string::npos, plain.written().find("STARTTLS"));
}

TEST(SmtpExtensionsTest, KeywordsAndMechanismsInAnyCase) {
  SmtpExtensions e = parse_ehlo_reply(
      "250-relay greets STARTTLS; 250-auth=login; 250-Auth login Plain CRAM-MD5; 250 StartTLS");
  EXPECT_TRUE(e.starttls);
  EXPECT_TRUE(e.authPlain);
  EXPECT_TRUE(e.authLogin);
  e = parse_ehlo_reply("250 relay.example STARTTLS AUTH PLAIN");  // the greeting line only
  EXPECT_FALSE(e.starttls || e.authPlain || e.authLogin);
  e = parse_ehlo_reply("250-x; 250; ; 250-AUTH; 250 XSTARTTLS");
  EXPECT_FALSE(e.starttls || e.authPlain || e.authLogin);
}

class SmtpUrlTest : public SmtpTest {};

TEST_F(SmtpUrlTest, FormsAndDefaults) {
  SmtpServerAddress a = parse_smtp_server(
      "smtp://ops%40corp@mail.example?password-env=PW&ca-file=/etc/ca%20x.pem", log);
  EXPECT_EQ("mail.example", a.host);
  EXPECT_EQ(587, a.port);
  EXPECT_EQ(SmtpTls::kStartTls, a.tls);
  EXPECT_EQ("ops@corp", a.user);
  EXPECT_EQ("PW", a.password_env);
  EXPECT_EQ("/etc/ca x.pem", a.ca_file);
  a = parse_smtp_server("smtps://ops@relay.example:2465/?auth=login&password-file=/run/pw", log);
  EXPECT_EQ(SmtpTls::kImplicit, a.tls);
  EXPECT_EQ(2465, a.port);
  EXPECT_EQ(SmtpAuth::kLogin, a.auth);
  EXPECT_EQ("/run/pw", a.password_file);
  EXPECT_EQ(465, parse_smtp_server("smtps://relay.example", log).port);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SmtpUrlTest, BadFormsAreRefusedWithoutEchoingAPassword) {
  const char* bad[] = {
      "smtp://ops:hunter2@mail.example?password-env=PW",  // a password in the URL
      "smtp://ops@mail.example",                          // no password source
      "smtp://mail.example?password-env=PW",              // a source without a user
      "smtp://mail.example?colour=blue",
      "smtp://mail.example?auth=cram",
      "smtp://:25",
      "smtp://mail.example:0",
      "imap://mail.example",
      "smtp://ops%4@mail.example?password-env=PW",
      "smtp://mail.example:99999",
  };
  for (const char* text : bad) {
    try {
      parse_smtp_server(text, log);
      ADD_FAILURE() << text;
    } catch (const error::EParseError& e) {
      EXPECT_EQ(std::string::npos, e.text().find("hunter2")) << e.text();
    }
  }
}

TEST_F(SmtpUrlTest, PasswordFromAFileOrTheEnvironment) {
  const auto file = std::filesystem::temp_directory_path() / "tavrel-smtp-password-test";
  std::ofstream(file) << kPassword << "\r\nsecond line\n";
  SmtpServerAddress a =
      parse_smtp_server("smtp://ops@mail.example?password-file=" + file.string(), log);
  EXPECT_EQ(kPassword, read_smtp_password(a));
  std::filesystem::remove(file);
  EXPECT_THROW(read_smtp_password(a), error::EParseError);
  a = parse_smtp_server("smtp://ops@mail.example?password-env=TAVREL_TEST_SMTP_PASSWORD", log);
  unsetenv("TAVREL_TEST_SMTP_PASSWORD");
  EXPECT_THROW(read_smtp_password(a), error::EParseError);
  setenv("TAVREL_TEST_SMTP_PASSWORD", kPassword.c_str(), 1);
  EXPECT_EQ(kPassword, read_smtp_password(a));
  unsetenv("TAVREL_TEST_SMTP_PASSWORD");
}

}  // namespace
}  // namespace email
