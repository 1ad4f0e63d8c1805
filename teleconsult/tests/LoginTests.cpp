#include "EcgTeleconsult.h"
#include "LoopbackConsultService.h"

#include <gtest/gtest.h>

using teleconsult::CEcgTeleconsult;
using teleconsult::testing::LoopbackConsultService;

TEST(TeleconsultLogin, Smoke)
{
    LoopbackConsultService service;
    service.AddUser("doc", "pw", R"({"UserId":7,"HospitalId":3,"RealName":"Li"})", "T1");
    CEcgTeleconsult client;
    const std::string url = service.Url();
    client.SetWebServiceURL(std::u16string(url.begin(), url.end()).c_str());
    tagUserInfo user{};
    EXPECT_EQ(client.ValidateUser(u"doc", u"pw", user), 0);
    EXPECT_EQ(user.UserId, 7);
    auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::cout << requests[0].raw << std::endl;
}
