#define m18 m17 m17
#define m19 m18 m18define m19 m18 m18
#define m20 m19 m38
#define m1(mne m21 m20 m20