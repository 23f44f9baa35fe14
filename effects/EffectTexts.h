#pragma once
// The debug texts of the effect code that are written in Korean, as code page 949 bytes.

// "Shoot EFF의 DamageInfoSet이 존재하지 않습니다" (the shot's damage set does not exist)
inline constexpr const char* kEffectTextNoShotDamage =
    "Shoot EFF\xC0\xC7 DamageInfoSet\xC0\xCC \xC1\xB8\xC0\xE7\xC7\xCF\xC1\xF6 "
    "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9\n";

// "HitTime 정의 되어있지 않아서 EndKeyTime 이 DecalEffect의 LifeTime으로 설정" (no hit time
// defined, so the end key time becomes the decal effect's life time)
inline constexpr const char* kEffectTextDecalNoHitTime =
    "HitTime \xC1\xA4\xC0\xC7 \xB5\xC7\xBE\xEE\xC0\xD6\xC1\xF6 \xBE\xCA\xBE\xC6\xBC\xAD "
    "EndKeyTime \xC0\xCC DecalEffect\xC0\xC7 LifeTime\xC0\xB8\xB7\xCE \xBC\xB3\xC1\xA4";
