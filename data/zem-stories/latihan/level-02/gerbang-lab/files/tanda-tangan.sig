TANDA TANGAN DIGITAL LAB
Bukti bahwa murid ini pernah masuk brankas.
