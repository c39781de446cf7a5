#pragma once

// The 47 endpoints of the app's server, in the order the client creates
// them and the endpoint lookup lists them, each with the caller type that
// represents it. Five belong to a kind of their own, shared with the
// sign-in code; the rest are plain endpoint callers whose methods the
// calling subsystems add as free functions over call().
#define LORVAN_APP_ENDPOINTS(X)                    \
    X(jwtRefresh, JwtRefreshEndpoint)               \
    X(phoneBind, PhoneBindEndpoint)                 \
    X(profile, EndpointCaller)                      \
    X(smsAuthUi, SmsAuthUiEndpoint)                 \
    X(smsIdp, SmsIdpEndpoint)                       \
    X(wechatIdp, WechatIdpEndpoint)                 \
    X(adminAiDebug, EndpointCaller)                 \
    X(adminAiPromptContext, EndpointCaller)         \
    X(adminGrowthDashboard, EndpointCaller)         \
    X(adminReviewDemoSeed, EndpointCaller)          \
    X(adminSpectrumExport, EndpointCaller)          \
    X(adminSpectrumLock, EndpointCaller)            \
    X(adminStatus, EndpointCaller)                  \
    X(adminUserBalanceCredit, EndpointCaller)       \
    X(aiSpectrum, EndpointCaller)                   \
    X(problem, EndpointCaller)                      \
    X(feedbackAdmin, EndpointCaller)                \
    X(adminFeedbackOps, EndpointCaller)             \
    X(feedbackDev, EndpointCaller)                  \
    X(feedback, EndpointCaller)                     \
    X(userGuide, EndpointCaller)                    \
    X(health, EndpointCaller)                       \
    X(adminHelpTopicVideo, EndpointCaller)          \
    X(helpTopicVideo, EndpointCaller)               \
    X(docImport, EndpointCaller)                    \
    X(viewerAccess, EndpointCaller)                 \
    X(viewerLearning, EndpointCaller)               \
    X(viewerMedia, EndpointCaller)                  \
    X(viewerProblem, EndpointCaller)                \
    X(viewerReview, EndpointCaller)                 \
    X(moderationProbe, EndpointCaller)              \
    X(moderationQuery, EndpointCaller)              \
    X(payment, EndpointCaller)                      \
    X(notification, EndpointCaller)                 \
    X(socialize, EndpointCaller)                    \
    X(authorAnalytics, EndpointCaller)              \
    X(node, EndpointCaller)                         \
    X(lectureBookmark, EndpointCaller)              \
    X(spectrumAccess, EndpointCaller)               \
    X(spectrum, EndpointCaller)                     \
    X(spectrumProduct, EndpointCaller)              \
    X(cos, EndpointCaller)                          \
    X(telemetryAdmin, EndpointCaller)               \
    X(telemetry, EndpointCaller)                    \
    X(ugcReport, EndpointCaller)                    \
    X(todoType, EndpointCaller)                     \
    X(user, EndpointCaller)
