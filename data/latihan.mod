Latihan
zem-stories/latihan
Latihan - belajar semua perintah langkah demi langkah
title-en Training
description-en Training - learn every command step by step
