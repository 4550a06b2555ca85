#pragma once
// The prompt asking the player to review the game, provided by the review request service.

class ReviewPromptService {
public:
    virtual ~ReviewPromptService() = default;
    virtual void RequestReview() = 0;
};
